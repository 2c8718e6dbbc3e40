#pragma once
// The event hub. Its events are process-wide: anyone may raise or subscribe without a
// reference to the hub. The hub's own handlers are subscribed once, on RunGame, after the
// handlers components subscribed when they were enabled, and are never removed.
#include <functional>
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace game {

class DependencyContainer;
class SoundEvent;
class CurrentLevel;
class PlayerInteraction;
class PathFollower;

class Observer : public engine::Component {
public:
    static inline engine::Event<> PrepareLvl;
    static inline engine::Event<> StartLvl;
    static inline engine::Event<> GameWin;
    static inline engine::Event<> GameLost;
    static inline engine::Event<> SkipLevel;
    static inline engine::Event<> GamePreview;
    static inline engine::Event<> SetDefaults;
    static inline engine::Event<> DestroyabelWallDestroyed;
    static inline engine::Event<> UndestroyabelWallDestroyed;
    static inline engine::Event<> FuryStart;
    static inline engine::Event<> FuryEnd;
    static inline engine::Event<> FinishBonusLVL;
    static inline engine::Event<> CoinPickUp;
    static inline engine::Event<glm::vec3> CoinSpawned;
    static inline engine::Event<float> KeyPickedUp;
    static inline engine::Event<> ShowTutor;

    // Raised when the hub is destroyed at shutdown.
    engine::Event<> StartTimeOffline;
    engine::Event<> AppClosed;

    // Authored.
    DependencyContainer* dependencyContainer = nullptr;
    SoundEvent* soundEventSO = nullptr;
    CurrentLevel* currentLevel = nullptr;
    // Taken from the container on RunGame.
    engine::Ref<game::PlayerInteraction> playerInteraction;
    engine::Ref<game::PathFollower> pathFollower;
    /// Subscribes the hub's own handlers. Set where the scene is composed: they reach the
    /// sound, the level and the hero, which sit above the core.
    std::function<void(Observer&)> subscribeHubHandlers;

    void Awake() override;
    void OnDestroy() override;
    /// The RunGame handler: takes references and subscribes the hub's own handlers.
    void Init();

private:
    bool initialized_ = false;
};

}  // namespace game
