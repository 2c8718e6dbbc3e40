#pragma once
// The program's modes; each lives in its own file.
#include <memory>

#include "app/GameContext.h"
#include "app/Options.h"

namespace app {

/// A context with the settings of opts: data folder, file preference store, seed, assets.
std::unique_ptr<GameContext> MakeContext(const Options& opts, bool headless);

int RunHeadless(const Options& opts);
int RunWindow(const Options& opts);
int RunScreenshot(const Options& opts);
int RunProfileCommand(const Options& opts);

}  // namespace app
