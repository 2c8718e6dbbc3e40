#pragma once
// One game per data folder: an flock on a lock file in the folder, held for the life of the
// object. The kernel drops it when the process ends however it ends, so a killed game never
// leaves the folder locked. Native only: the browser page has its own one-tab guard.
#include <filesystem>

namespace engine {

class FolderLock {
public:
    /// Takes the lock of folder (making the folder). Throws StoreError when another process
    /// holds it, or when the lock file cannot be made or locked.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// The lock file of folder.
    static std::filesystem::path FileOf(const std::filesystem::path& folder);

private:
    int fd_ = -1;
};

}  // namespace engine
