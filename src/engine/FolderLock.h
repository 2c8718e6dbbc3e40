#pragma once
// One game per data folder, held for the life of the object, through the file smashway.lock:
// - an flock on it, which the kernel drops when the process ends however it ends;
// - where flock does not work (ENOLCK, EOPNOTSUPP on some network file systems), the file
//   itself: made exclusively, it names its owner (pid, process start, boot, host), and a file
//   whose owner is gone is taken over. Needs only the folder to be writable.
// Both forms write the owner into the file, so a game of one form sees a game of the other.
// The file can be deleted or replaced under a running game: Check, called before each save,
// takes it again, or says that another game has the folder now. Native only: the browser page
// has its own one-tab guard.
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    /// Takes the lock of folder (making the folder). Throws StoreError when another game holds
    /// it, or when the lock file can be neither locked nor made.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Empty while this process holds the folder; a lock file deleted or replaced since is
    /// taken again when nobody else holds it. Otherwise why the folder is not this game's any
    /// more, and from then on for good: another game may have read and written the store.
    std::string Check();
    /// False where flock fails and the lock is the owner file alone.
    bool usesFlock() const { return flock_; }

    /// The lock file of folder.
    static std::filesystem::path FileOf(const std::filesystem::path& folder);

private:
    void Take();

    std::filesystem::path folder_;
    std::filesystem::path file_;
    int fd_ = -1;
    bool flock_ = true;
    std::string lost_;
};

}  // namespace engine
