/*
 * Lists the candidate folders in order of preference, then returns the first that is a directory,
 * so the order of insertion is the search order.
 */
#include "engine/ContentFolder.h"

#include <string>
#include <system_error>
#include <vector>

#include "engine/AssetError.h"

namespace engine {

std::filesystem::path FindContentFolder(const std::filesystem::path& fallback) {
    std::vector<std::filesystem::path> places;
    std::error_code ec;
    // The program's own path, so an installed copy works wherever its prefix was moved to.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link can't be read, only the fallback is left to try.
    if (!ec) {
        const auto dir = self.parent_path();
        // A program at /usr/bin/game gives /usr/share/smashway/assets; the ".." is folded as text,
        // without touching the disk.
        places.push_back((dir / ".." / "share" / "smashway" / "assets").lexically_normal());
        places.push_back(dir / "assets");
    }
    if (!fallback.empty()) places.push_back(fallback);
    std::string looked;
    for (const auto& p : places) {
        // With ec passed, a missing or unreadable place yields false instead of throwing, and the
        // search goes on.
        if (std::filesystem::is_directory(p, ec)) return p;
        looked += (looked.empty() ? "" : ", ") + p.string();
    }
    throw AssetError("no content folder found (looked in " + (looked.empty() ? "nowhere" : looked) +
                     "); give one with --assets DIR");
}

}  // namespace engine
