#pragma once
// Whole-file replacement that a kill at any moment leaves as the old or the new file: temp
// file, fsync, rename, fsync of the folder. Each write has a temp file of its own (process
// id and a counter in its name), so two writers never share one. In the browser the replaced
// file is then noted for the copy to IndexedDB (engine/WebStorage.h).
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Replaces path with text (making its folder). False when it could not: the old file is
/// kept, no temp file is left behind, and error (when given) says which step failed, where
/// and why, e.g. "cannot write the temp copy of /x/prefs.json: No space left on device".
/// Also false when only the flush of the folder after the rename failed: the new file is
/// then in place, but a power cut may still bring the old one back.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string* error = nullptr);

/// The temp files of writes to path that never reached their rename (a kill, a crash).
std::vector<std::filesystem::path> AtomicLeftovers(const std::filesystem::path& path);
/// Removes those; only the folder's one writer may (a live write of another would go).
void RemoveAtomicLeftovers(const std::filesystem::path& path);

}  // namespace engine
