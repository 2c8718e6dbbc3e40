#pragma once
// The phone's vibrator as the browser offers it (navigator.vibrate). A browser without it
// (desktop Safari, iOS) does nothing.
#include "sdk/IVibrator.h"

namespace sdk {

class WebVibrator : public IVibrator {
public:
    /// Longest request handed on; browsers cap patterns too, and a runaway value must not
    /// buzz the phone for minutes.
    static constexpr long long kMaxMilliseconds = 5000;

    void Vibrate(long long milliseconds) override;
};

}  // namespace sdk
