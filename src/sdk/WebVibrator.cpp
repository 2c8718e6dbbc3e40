#include "sdk/WebVibrator.h"

#include <algorithm>

#include <emscripten.h>

EM_JS(void, smashway_vibrate, (int milliseconds), {
    try {
        if (typeof navigator != "undefined" && typeof navigator.vibrate == "function") navigator.vibrate(milliseconds);
    } catch (e) {
    }
});

namespace sdk {

void WebVibrator::Vibrate(long long milliseconds) {
    if (milliseconds <= 0) return;
    smashway_vibrate(static_cast<int>(std::min(milliseconds, kMaxMilliseconds)));
}

}  // namespace sdk
