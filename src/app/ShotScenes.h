#pragma once
// The moments the screenshot command can take: each is a few steps from start-up, taken one
// after the other on the virtual clock as a player would (presses go through the pointer
// dispatch). A new picture is one more row of the table in ShotScenes.cpp.
#include <functional>
#include <string>
#include <vector>

namespace app {
struct GameContext;
namespace bot {
class RunDriver;
}

struct ShotStage {
    GameContext& ctx;
    bot::RunDriver& driver;
    bool sawRun = false;  // a run has been seen since the shot began
};

/// One step: called once per frame until it returns true.
using ShotStep = std::function<bool(ShotStage&)>;

struct ShotScene {
    std::string name;
    bool play = false;  // the bot presses play on the menu (else it waits there)
    std::vector<ShotStep> steps;
};

/// Every scene, in the order --help lists them.
const std::vector<ShotScene>& ShotScenes();
/// The scene of that name, or null.
const ShotScene* FindShotScene(const std::string& name);
/// "menu, run, ... or tasks", for messages.
std::string ShotSceneList();

}  // namespace app
