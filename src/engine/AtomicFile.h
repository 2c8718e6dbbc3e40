#pragma once
// Whole-file replacement that a kill at any moment leaves as the old or the new file: temp
// file, fsync, rename, fsync of the folder. In the browser the replaced file is then noted
// for the copy to IndexedDB (engine/WebStorage.h).
#include <filesystem>
#include <string>

namespace engine {

/// Replaces path with text (making its folder). False when it could not: the old file is
/// kept and no temp file is left behind.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

/// The temp file WriteFileAtomically uses for path.
std::filesystem::path AtomicTempPath(const std::filesystem::path& path);

}  // namespace engine
