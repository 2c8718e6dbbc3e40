#pragma once
#include <filesystem>

namespace engine {

/// The content folder found from the running program's own folder: `../share/smashway/assets`
/// (installed), else `assets` beside it (a development build links the source's there), else
/// `fallback` when given. Throws AssetError naming every place it looked.
std::filesystem::path FindContentFolder(const std::filesystem::path& fallback);

}  // namespace engine
