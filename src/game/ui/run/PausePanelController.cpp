#include "game/ui/run/PausePanelController.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/audio/SoundEvent.h"
#include "game/core/GameManager.h"
#include "game/core/Observer.h"
#include "game/profile/PlayerStorage.h"

namespace game {

void PausePanelController::Click() {
    if (soundEventSO) soundEventSO->ButtonsClickSound();
}

void PausePanelController::Awake() {
    auto wire = [this](const engine::Ref<engine::Button>& b, void (PausePanelController::*action)()) {
        if (!b) return;
        b->onClick.RemoveAllListeners();
        // The click after the action: a pause holds the run's sounds, not the click that
        // asked for it.
        b->onClick.AddListener([this, action] {
            (this->*action)();
            Click();
        });
    };
    wire(pauseButton, &PausePanelController::Pause);
    wire(resumeButton, &PausePanelController::Resume);
    wire(menuButton, &PausePanelController::AskLeave);
    wire(leaveConfirmButton, &PausePanelController::LeaveRun);
    wire(leaveBackButton, &PausePanelController::CancelLeave);
    // The same switches as the settings window, applied at once: there is no save here.
    auto wireToggle = [this](const engine::Ref<engine::Toggle>& t, void (Player::*set)(bool)) {
        if (!t) return;
        t->onValueChanged.RemoveAllListeners();
        t->onValueChanged.AddListener([this, set](bool on) {
            Click();
            if (playerStorageSO) (playerStorageSO->ConcretePlayer().*set)(on);
        });
    };
    wireToggle(musicButton, &Player::SetMusicStatus);
    wireToggle(soundButton, &Player::SetSoundStatus);
    wireToggle(vibrationButton, &Player::SetVibrationtatus);
    if (leaveWindow) leaveWindow->SetActive(false);
    if (panelContainer) panelContainer->SetActive(false);
}

void PausePanelController::OnEnable() { Observer::StartLvl.Subscribe(this, &PausePanelController::OnStartLvl); }

void PausePanelController::OnDisable() { Observer::StartLvl.Unsubscribe(this, &PausePanelController::OnStartLvl); }

void PausePanelController::OnStartLvl() {
    if (playerStorageSO) tasksAtStart_ = playerStorageSO->ConcretePlayer().playerTasks;
}

void PausePanelController::OnDestroy() {
    // The clock belongs to the scene, not to this component, so it would stay stopped after the
    // component is gone.
    if (paused_) SetClock(false);
}

void PausePanelController::OnApplicationPause(bool paused) {
    // Coming back leaves the window up: the player resumes when ready.
    if (paused) Pause();
}

void PausePanelController::SetClock(bool paused) { scene().time().paused = paused; }

void PausePanelController::ShowSwitches() {
    if (!playerStorageSO) return;
    const Player& p = playerStorageSO->ConcretePlayer();
    // Set without notifying: the listeners wired in Awake() would play a click and write the value
    // back.
    if (musicButton) musicButton->SetIsOnWithoutNotify(p.isMusicOn);
    if (soundButton) soundButton->SetIsOnWithoutNotify(p.isSoundOn);
    if (vibrationButton) vibrationButton->SetIsOnWithoutNotify(p.isVibrationcOn);
}

void PausePanelController::ShowWindow(bool pauseWindowShown, bool leaveWindowShown) {
    if (pauseWindow) pauseWindow->SetActive(pauseWindowShown);
    if (leaveWindow) leaveWindow->SetActive(leaveWindowShown);
}

void PausePanelController::Pause() {
    if (GameManager::GameState != GameState::InGame) return;
    // Paused already (the question up, too): an application pause changes nothing.
    if (paused_ && !IsCountingDown()) return;
    if (countdown_ != 0) StopCoroutine(countdown_);
    countdown_ = 0;
    // Paused again during the countdown, the run's sounds are held already; what plays now
    // is the window's.
    if (!paused_ && soundEventSO) soundEventSO->PauseAllSounds();
    paused_ = true;
    SetClock(true);
    ShowSwitches();
    if (countdownText) countdownText->gameObject()->SetActive(false);
    ShowWindow(true, false);
    if (panelContainer) panelContainer->SetActive(true);
}

void PausePanelController::Resume() {
    if (!paused_ || IsCountingDown()) return;
    ShowWindow(false, false);
    if (countdownText) countdownText->gameObject()->SetActive(true);
    if (countdownFrom <= 0) {
        Close();
        return;
    }
    countdown_ = StartCoroutine(Countdown());
}

// Waits on real time because the game clock is still stopped here. From 3 with a step of 1 it
// shows 3, 2, 1 and closes after three real seconds.
engine::Routine PausePanelController::Countdown() {
    for (int n = countdownFrom; n > 0; --n) {
        if (countdownText) countdownText->text = std::to_string(n);
        co_await engine::WaitForSecondsRealtime{countdownStep};
    }
    // Cleared first, so that Close() does not try to stop the routine it is being called from.
    countdown_ = 0;
    Close();
}

void PausePanelController::Close() {
    if (countdown_ != 0) StopCoroutine(countdown_);
    countdown_ = 0;
    if (paused_ && soundEventSO) soundEventSO->UnPauseAllSounds();
    paused_ = false;
    SetClock(false);
    if (leaveWindow) leaveWindow->SetActive(false);
    if (panelContainer) panelContainer->SetActive(false);
}

void PausePanelController::AskLeave() {
    if (!paused_ || IsCountingDown()) return;
    // Without the question built, the menu leaves at once.
    if (!leaveWindow) {
        LeaveRun();
        return;
    }
    ShowWindow(false, true);
}

void PausePanelController::CancelLeave() {
    if (!IsAskingToLeave()) return;
    ShowWindow(true, false);
}

void PausePanelController::LeaveRun() {
    // Read before Close(), which clears paused_.
    const bool inRun = paused_ && GameManager::GameState == GameState::InGame;
    Close();
    if (!inRun) return;
    // No result: the run's coins and the task progress they made are dropped, and nothing is
    // credited or reported.
    if (playerStorageSO) {
        Player& p = playerStorageSO->ConcretePlayer();
        p.currency.ClearTMPCurrency();
        p.playerTasks = tasksAtStart_;
    }
    GameManager::GameState = GameState::InMenu;
    Observer::GamePreview.Raise();
    Observer::SetDefaults.Raise();
}

}  // namespace game
