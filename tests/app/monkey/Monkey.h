#pragma once
// A monkey on the whole composed game: random presses (anywhere and on the buttons shown),
// drags, the wheel, Space and Escape, focus changes and restarts on the same profile folder,
// all as window events through the window's input bridge, on the virtual clock. Everything
// it does comes from its seed, so a failure names the seed and the frame that repeat it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "render/Window.h"
#include "support/ComposedGame.h"

namespace render {
class InputBridge;
}
namespace engine {
class GameObject;
class Scene;
class UIInput;
}  // namespace engine

namespace monkey {

// What must hold on every frame; each returns what is wrong, or an empty text.

/// Soft and hard coins, keys, the level's coins and the offline earnings are never below 0.
std::string WalletProblem(const game::Player& p);
/// The chosen hero and skin are owned; in a run the one on stage is too.
std::string WornProblem(const game::Player& p, bool inRun);
/// Some panel of the switcher shows its content.
bool SomeScreenShown();
/// The interactable buttons and toggles a finger at their centre would reach.
std::vector<engine::GameObject*> PressableButtons(engine::Scene& scene, const engine::UIInput& input);
/// Names of the shown panels and overlays (what changes when a screen leaves).
std::set<std::string> ShownScreens(engine::Scene& scene);
/// The text under "_playerSave" in the store file, if any; throws when the file does not read.
std::optional<std::string> SavedText(const std::filesystem::path& storeFile);
/// The profile under "_playerSave" in the store file as the game's reader reads it, against
/// the held one; empty when they agree.
std::string SavedProblem(const std::filesystem::path& storeFile, const game::Player& held);

class Monkey {
public:
    struct Counts {
        long frames = 0;
        long presses = 0;
        long buttonPresses = 0;
        long drags = 0;
        long keys = 0;
        long focusChanges = 0;
        long restarts = 0;
        long runs = 0;
        long saveChecks = 0;            // saves compared with the store file
        long longestWithoutButton = 0;  // frames
    };

    /// Frames a screen may go without a pressable button before it must have left by itself.
    static constexpr int kWayOutFrames = 20 * 60;

    Monkey(std::filesystem::path dir, std::uint64_t seed);
    ~Monkey();

    /// Plays up to `frames` frames; the first broken rule as "seed S frame F: what", or
    /// nothing when every frame kept them all.
    std::optional<std::string> Run(long frames);
    /// The rules of this frame; empty when all hold.
    std::string Check();

    composed::Game& game() { return *game_; }
    const Counts& counts() const { return counts_; }
    std::uint64_t seed() const { return seed_; }
    /// Chance of a restart on each frame.
    float restartChance = 0.0008f;
    /// Called after each frame's step, before the checks (tests plant faults here).
    std::function<void(Monkey&)> afterStep;

private:
    struct Finger {
        int id = 0;
        int framesLeft = 0;
        glm::vec2 at{0.f};
        glm::vec2 velocity{0.f};  // pixels per frame: a drag
    };

    void Start();
    void Restart();
    void Act();
    void Send(render::WindowEvent e);
    glm::vec2 ToScreen(glm::vec2 canvasPoint) const;
    glm::vec2 RandomPoint();
    std::string Fail(const std::string& what) const;

    std::filesystem::path dir_;
    std::uint64_t seed_;
    engine::Random random_;
    std::unique_ptr<composed::Game> game_;
    std::unique_ptr<render::InputBridge> bridge_;
    glm::ivec2 screen_{1080, 1920};
    std::int64_t now_;  // the profile's clock, a file time
    std::vector<Finger> fingers_;
    int keyFramesLeft_ = -1;   // Space held for this many more frames
    int awayFramesLeft_ = -1;  // the window has lost focus (or is iconified)
    bool iconified_ = false;
    bool pauseMoment_ = false;    // the monkey paused the application in this frame
    std::string restartProblem_;  // what a restart in this frame found
    std::string lastChecked_;     // the last written profile compared with the store file
    std::set<std::string> screens_;
    long sameScreenWithoutButton_ = 0;
    bool wasInRun_ = false;
    Counts counts_;
};

}  // namespace monkey
