/*
 * Takes an exclusive flock on a file inside the folder without waiting; the open descriptor
 * carries the lock, and closing it in the destructor releases it.
 */
#include "engine/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/StoreError.h"

namespace engine {

namespace fs = std::filesystem;

fs::path FolderLock::FileOf(const fs::path& folder) { return folder / "smashway.lock"; }

FolderLock::FolderLock(const fs::path& folder) {
    std::error_code ec;
    // A failure here is not reported by itself: the open below then fails and throws.
    fs::create_directories(folder, ec);
    const fs::path file = FileOf(folder);
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) throw StoreError("cannot open the lock file " + file.string() + ": " + std::strerror(errno));
    // The lock belongs to this open file, so a second FolderLock on the folder fails even within
    // one process.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int why = errno;
    ::close(fd_);
    fd_ = -1;
    if (why == EWOULDBLOCK)
        throw StoreError("the game is already running on the data folder " + folder.string() +
                         " (another process holds " + file.string() + ")");
    throw StoreError("cannot lock " + file.string() + ": " + std::strerror(why));
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
