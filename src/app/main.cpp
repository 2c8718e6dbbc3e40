/*
 * Parses the command line, runs the chosen mode and turns the outcome into an exit code. Bad
 * options and the web switch stop with 2 before a mode starts, broken content gives 3, and a store
 * failure has its own code. Otherwise the mode's own result is returned.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "app/Termination.h"
#include "engine/AssetError.h"
#include "engine/StoreError.h"

int main(int argc, char** argv) {
    // Installed before parsing, so it is already in place when a game mode starts; the other modes
    // give it up below.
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
    // A new mode that runs the game must be added here, or it will run without the termination
    // handler.
    const bool runsTheGame = opts->mode == app::Options::Mode::Headless ||
                             opts->mode == app::Options::Mode::Screenshot || opts->mode == app::Options::Mode::Window;
    if (!runsTheGame) app::ReleaseTerminationHandler();
    try {
        switch (opts->mode) {
            case app::Options::Mode::Help:
                std::cout << app::Usage();
                return 0;
            case app::Options::Mode::Version:
                std::cout << "smashway " << SMASHWAY_VERSION << "\n";
                return 0;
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
    // Reached only if mode holds none of the listed values.
    return 0;
}
