#pragma once
// The program's modes; each lives in its own file.
#include <memory>

#include "app/GameContext.h"
#include "app/Options.h"

namespace engine {
class FolderLock;
}

namespace app {

/// Holds the data folder for this process until the result goes (engine::FolderLock; nothing
/// in the browser form). Throws engine::StoreError when another game holds it.
std::shared_ptr<engine::FolderLock> LockDataFolder(const std::filesystem::path& dataDir);

/// A context with the settings of opts: data folder (locked for this process), file
/// preference store, seed, assets. Throws engine::StoreError when the folder is another
/// game's or its store cannot be read.
std::unique_ptr<GameContext> MakeContext(const Options& opts, bool headless);

int RunHeadless(const Options& opts);
int RunWindow(const Options& opts);
int RunScreenshot(const Options& opts);
int RunProfileCommand(const Options& opts);

/// Exit status of a game that ends with a store it could not open or save to.
inline constexpr int kStoreFailureExit = 4;

}  // namespace app
