#pragma once
// The program's modes; each lives in its own file.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/GameContext.h"
#include "app/Options.h"

namespace engine {
class FolderLock;
}

namespace render {
class Renderer;
}

namespace app {

/// The content folder when no --assets is given: the installed one beside the program, a
/// development build's link beside it, or (browser form) the folder packed into the page.
/// Throws engine::AssetError naming where it looked.
std::filesystem::path DefaultContentFolder();

/// Holds the data folder for this process until the result goes (engine::FolderLock; nothing
/// in the browser form). Throws engine::StoreError when another game holds it.
std::shared_ptr<engine::FolderLock> LockDataFolder(const std::filesystem::path& dataDir);

/// The data folder: --profile, else the default one. Throws engine::StoreError when there is
/// none (no absolute XDG_DATA_HOME or HOME) rather than using the current folder.
std::filesystem::path DataFolder(const Options& opts);

/// A context with the settings of opts: data folder (locked for this process), file
/// preference store, seed, assets. Throws engine::StoreError when the folder is another
/// game's or its store cannot be read.
std::unique_ptr<GameContext> MakeContext(const Options& opts, bool headless);

int RunHeadless(const Options& opts);
int RunWindow(const Options& opts);
int RunScreenshot(const Options& opts);

/// Called once a shot's frames are drawn, with the off-screen target still bound and its
/// pixels (rows top first, RGBA); false fails the shot.
using ShotSink = std::function<bool(render::Renderer&, GameContext&, const std::vector<std::uint8_t>& pixels)>;
/// The screenshot command up to the picture: reaches opts.scene on the virtual clock, draws
/// it at opts.shotWidth x opts.shotHeight and hands it to sink; prepare, when set, is called
/// on the composed game before its first frame. 0, or the command's status.
int RenderShot(const Options& opts, const ShotSink& sink, const std::function<void(GameContext&)>& prepare = {});
int RunProfileCommand(const Options& opts);

/// Exit status of a game that ends with a store it could not open or save to.
inline constexpr int kStoreFailureExit = 4;

}  // namespace app
