/*
 * Makes a uniquely named folder under the system's temporary folder, hands its path to the options
 * as the profile folder, and deletes it on destruction; an empty path stands for failure
 * throughout.
 */
#include "app/ScratchProfile.h"

#include <stdlib.h>

#include <iostream>
#include <system_error>
#include <vector>

namespace app {

ScratchProfile::ScratchProfile(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    // mkdtemp picks a name no one holds and makes the folder in one step (mode 0700).
    const std::string pattern = (temp / (prefix + "XXXXXX")).string();
    // mkdtemp overwrites the X's in its argument, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data())) path_ = name.data();
}

ScratchProfile::~ScratchProfile() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

bool UseScratchProfileUnlessGiven(Options& opts, std::optional<ScratchProfile>& scratch, const std::string& prefix) {
    if (opts.profileDir) return true;
    scratch.emplace(prefix);
    if (scratch->path().empty()) {
        std::cerr << "smashway: cannot make a temporary profile folder; give one with --profile DIR\n";
        return false;
    }
    opts.profileDir = scratch->path().string();
    return true;
}

}  // namespace app
