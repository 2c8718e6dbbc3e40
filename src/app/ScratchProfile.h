#pragma once
// A throwaway profile folder for the runs that must not play on the player's own profile
// (headless, screenshots): a fresh folder under the system's temporary folder, removed with
// everything in it when this object goes.
#include <filesystem>
#include <optional>
#include <string>

#include "app/Options.h"

namespace app {

class ScratchProfile {
public:
    /// Makes <temp>/<prefix>XXXXXX; path() is empty when no folder could be made.
    explicit ScratchProfile(const std::string& prefix);
    ~ScratchProfile();
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// When opts names no profile folder, makes scratch and points opts at it; false (with a
/// message on stderr) when no folder could be made. scratch must outlive the game's saves.
bool UseScratchProfileUnlessGiven(Options& opts, std::optional<ScratchProfile>& scratch, const std::string& prefix);

}  // namespace app
