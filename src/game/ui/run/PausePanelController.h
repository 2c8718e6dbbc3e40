#pragma once
// The pause of a run: the pause button of the in-game display, the pause window over the
// game (resume, the three switches, back to the menu), the question before the menu throws
// the run away, and the countdown before the run goes on. While paused the game clock stands
// still and the run's sounds are held (the window's clicks still sound); the countdown runs
// on real time. Losing the window or the page (an application pause) pauses a run too; menus
// are never paused.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/profile/PlayerTask.h"

namespace game {

class PlayerStorage;
class SoundEvent;

class PausePanelController : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;
    SoundEvent* soundEventSO = nullptr;
    engine::Ref<engine::Button> pauseButton;         // on the in-game display
    engine::Ref<engine::GameObject> panelContainer;  // covers the screen while paused
    engine::Ref<engine::GameObject> pauseWindow;     // the choices, hidden during the countdown
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> menuButton;
    engine::Ref<engine::GameObject> leaveWindow;  // asks before the run is thrown away
    engine::Ref<engine::Button> leaveConfirmButton;
    engine::Ref<engine::Button> leaveBackButton;
    engine::Ref<engine::Toggle> musicButton;
    engine::Ref<engine::Toggle> soundButton;
    engine::Ref<engine::Toggle> vibrationButton;
    engine::Ref<engine::Text> countdownText;
    int countdownFrom = 3;
    float countdownStep = 1.f;  // real seconds per number

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    /// Stops the run where it is and shows the window; during a countdown it shows the
    /// window again. Nothing happens outside a run.
    void Pause();
    /// Counts down on real time, then lets the run go on.
    void Resume();
    /// Asks whether to leave the run, in place of the pause window.
    void AskLeave();
    /// Back from the question to the pause window, the run as it was.
    void CancelLeave();
    /// Ends the run with nothing of it kept and brings the menu back.
    void LeaveRun();

    bool IsPaused() const { return paused_; }
    bool IsAskingToLeave() const { return leaveWindow && leaveWindow->activeSelf(); }
    bool IsCountingDown() const { return countdown_ != 0; }

private:
    engine::Routine Countdown();
    /// Takes the window down and lets the game clock go on.
    void Close();
    void SetClock(bool paused);
    void ShowSwitches();
    void ShowWindow(bool pauseWindowShown, bool leaveWindowShown);
    void Click();
    void OnStartLvl();

    bool paused_ = false;
    // Task progress as the run found it: a run left for the menu counts for no task.
    std::vector<PlayerTask> tasksAtStart_;
    engine::RoutineId countdown_ = 0;
};

}  // namespace game
