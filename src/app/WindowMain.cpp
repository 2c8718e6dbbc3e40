#include <iostream>

#include "app/Modes.h"

namespace app {

int RunWindow(const Options& opts) {
    std::cout << "smashway: the window client is not built yet; running the headless form\n";
    return RunHeadless(opts);
}

int RunScreenshot(const Options&) {
    std::cerr << "smashway: --screenshot needs the window client, which is not built yet\n";
    return 1;
}

}  // namespace app
