/*
 * Turns the command line into one run of the program and its exit code. Parse errors and the
 * browser mode end early with 2; otherwise the chosen mode's function supplies the code. An
 * AssetError that escapes it becomes 3 and a StoreError becomes kStoreFailureExit, each with a
 * message on stderr.
 */
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "app/Termination.h"
#include "engine/AssetError.h"
#include "engine/StoreError.h"

namespace {

// Prints text on stdout; a stdout that is closed or full is an error, so a script that reads
// it does not go on with nothing.
int Say(const std::string& text, const char* what) {
    // Cleared first, so an old errno is not reported as the cause; if it is still 0 after a
    // failure, the message gives no reason.
    errno = 0;
    // The flush makes a write error show up here, while the exit code can still reflect it.
    std::cout << text << std::flush;
    if (std::cout) return 0;
    const int why = errno;
    std::cerr << "smashway: could not write " << what << " to standard output"
              << (why ? std::string(": ") + std::strerror(why) : std::string()) << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    app::InstallTerminationHandler();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = app::ParseOptions(args, error);
    if (!opts) {
        std::cerr << "smashway: " << error << "\n" << app::Usage();
        return 2;
    }
    if (opts->web) {
        std::cerr << "smashway: the browser page is its own build: run ./play --web\n";
        return 2;
    }
    const bool runsTheGame = opts->mode == app::Options::Mode::Headless ||
                             opts->mode == app::Options::Mode::Screenshot || opts->mode == app::Options::Mode::Window;
    // Help, version and profile runs give the handler up before their work starts; the three game
    // modes keep it.
    if (!runsTheGame) app::ReleaseTerminationHandler();
    try {
        switch (opts->mode) {
            case app::Options::Mode::Help:
                return Say(app::Usage(), "the help");
            case app::Options::Mode::Version:
                return Say(std::string("smashway ") + SMASHWAY_VERSION + "\n", "the version");
            case app::Options::Mode::Profile:
                return app::RunProfileCommand(*opts);
            case app::Options::Mode::Headless:
                return app::RunHeadless(*opts);
            case app::Options::Mode::Screenshot:
                return app::RunScreenshot(*opts);
            case app::Options::Mode::Window:
                return app::RunWindow(*opts);
        }
    } catch (const engine::AssetError& e) {
        std::cerr << "smashway: broken content: " << e.what() << "\n";
        return 3;
    } catch (const engine::StoreError& e) {
        std::cerr << "smashway: " << e.what() << "\n";
        return app::kStoreFailureExit;
    }
    // Reached only for a mode that no case handles.
    return 0;
}
