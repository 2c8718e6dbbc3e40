#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/WebStorage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kTempMark = ".tmp-";

bool WriteAll(int fd, const std::string& data) {
    std::size_t off = 0;
    while (off < data.size()) {
        const ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            // A signal came before any byte was taken; the same write is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write that takes nothing would loop for ever; the disk is full in all but name.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        off += static_cast<std::size_t>(n);
    }
    return true;
}

// For prefs.json in process 412, the first call gives prefs.json.tmp-412-1. Staying in the
// target's folder keeps the rename within one filesystem.
fs::path UniqueTempPath(const fs::path& path) {
    static std::atomic<unsigned long> counter{0};
    fs::path tmp = path;
    tmp += kTempMark + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    return tmp;
}

bool Fail(std::string* error, const char* step, const fs::path& where) {
    // Building the message may change errno, so it is saved first and put back for the caller.
    const int saved = errno;
    if (error) *error = std::string("cannot ") + step + " " + where.string() + ": " + std::strerror(saved);
    errno = saved;
    return false;
}
}  // namespace

bool WriteFileAtomically(const fs::path& path, const std::string& text, std::string* error) {
    std::error_code ec;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    fs::create_directories(folder, ec);
    const fs::path tmp = UniqueTempPath(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(error, "create the temp copy of", path);
    bool ok = WriteAll(fd, text) || Fail(error, "write the temp copy of", path);
    ok = ok && (::fsync(fd) == 0 || Fail(error, "flush the temp copy of", path));
    ok = (::close(fd) == 0 || (ok && Fail(error, "close the temp copy of", path))) && ok;
    ok = ok && (std::rename(tmp.c_str(), path.c_str()) == 0 || Fail(error, "replace", path));
    if (!ok) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    // Until the folder is flushed the rename may not survive a power cut: a failure here is a
    // failed save (the new file is in place, but the next save must flush it again). A file
    // system that cannot flush folders at all (EINVAL) gives no more than the rename.
    // In the page the copy to IndexedDB is what lasts, not the in-memory folder.
#if !defined(__EMSCRIPTEN__)
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return Fail(error, "open the folder of", path);
    ok = ::fsync(dfd) == 0 || errno == EINVAL || Fail(error, "flush the folder of", path);
    ::close(dfd);
    if (!ok) return false;
#endif
    web::NoteSaved(path.string());
    return true;
}

std::vector<fs::path> AtomicLeftovers(const fs::path& path) {
    std::vector<fs::path> found;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string prefix = path.filename().string() + kTempMark;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) found.push_back(it->path());
    }
    return found;
}

void RemoveAtomicLeftovers(const fs::path& path) {
    std::error_code ec;
    for (const auto& p : AtomicLeftovers(path)) fs::remove(p, ec);
}

}  // namespace engine
