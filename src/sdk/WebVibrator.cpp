#include "sdk/WebVibrator.h"

#include <emscripten.h>

#include <algorithm>

// The bodies below are JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, smashway_vibrate, (int milliseconds), {
    try {
        if (typeof navigator == "undefined" || typeof navigator.vibrate != "function") return;
        // Before the first touch the browser refuses (and logs an error): nobody is holding
        // the phone yet.
        if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});
// clang-format on

namespace sdk {

void WebVibrator::Vibrate(long long milliseconds) {
    if (milliseconds <= 0) return;
    smashway_vibrate(static_cast<int>(std::min(milliseconds, kMaxMilliseconds)));
}

}  // namespace sdk
