#pragma once
// Everything one running game holds: the shared data assets, the platform services and the
// scene. Assets are declared before the scene so they outlive every component using them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/ui/UIInput.h"

namespace game {
class DependencyContainer;
class GameStorage;
class PlayerStorage;
class SkinStorage;
class LevelsStorage;
class CurrentLevel;
class SoundEvent;
}  // namespace game

namespace sdk {
class IRewardedVideoProvider;
class IAnalyticsSink;
class IVibrator;
class ISocialSdk;
}  // namespace sdk

namespace app {

struct GameContext {
    // Settings of this run.
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;  // the user's data folder (prefs, analytics)
    std::uint64_t seed = 1;
    bool headless = true;
    int gameSpeedChoice = 0;  // a Game speed the command line stores on composing (0: none)

    // Platform services. The data folder's lock is taken before the store opens and let go
    // after it closes.
    std::shared_ptr<void> folderLock;
    std::unique_ptr<engine::PrefsStore> prefs;
    engine::Application application;
    std::shared_ptr<sdk::IRewardedVideoProvider> ads;
    std::shared_ptr<sdk::IAnalyticsSink> analytics;
    std::shared_ptr<sdk::IVibrator> vibrator;
    std::shared_ptr<sdk::ISocialSdk> social;

    // Shared data assets (created by the composers; shared_ptr so this header needs no
    // complete types).
    std::shared_ptr<game::DependencyContainer> dependencyContainer;
    std::shared_ptr<game::GameStorage> gameStorage;
    std::shared_ptr<game::PlayerStorage> playerStorage;
    std::shared_ptr<game::SkinStorage> skinStorage;
    std::shared_ptr<game::LevelsStorage> levelsStorage;
    std::shared_ptr<game::CurrentLevel> currentLevel;
    std::shared_ptr<game::SoundEvent> soundEvent;

    // The scene last: destroyed first.
    engine::Scene scene;
    engine::UIInput input{scene};
    engine::GameObject* canvas = nullptr;  // the screen canvas (1080 x 1920 reference)

    ~GameContext() { scene.Shutdown(); }
};

}  // namespace app
