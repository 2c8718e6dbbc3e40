#include <iostream>

#include "app/Modes.h"

namespace app {

int RunProfileCommand(const Options&) {
    std::cerr << "smashway: profile commands are not available yet\n";
    return 1;
}

}  // namespace app
