#include "engine/FolderLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/StoreError.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Rounds of taking the file before giving up: each lost one means another game changed the
// file in between, which a second round sees settled.
constexpr int kRounds = 16;
// An owner file this young with no owner in it yet is being written by the game that made it.
constexpr std::time_t kBeingMadeSeconds = 10;

struct Owner {
    long pid = 0;
    std::string start, boot, host;
    bool operator==(const Owner&) const = default;
};

std::string FirstLineOf(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The process's start in clock ticks since boot (field 22 of /proc/PID/stat), which tells a
// reused pid from its first holder; empty where /proc does not say.
std::string ProcessStart(long pid) {
    const std::string stat = FirstLineOf(("/proc/" + std::to_string(pid) + "/stat").c_str());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) return field;
    return {};
}

Owner Me() {
    Owner me;
    me.pid = ::getpid();
    me.start = ProcessStart(me.pid);
    me.boot = FirstLineOf("/proc/sys/kernel/random/boot_id");
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) me.host = host;
    return me;
}

std::string Format(const Owner& o) {
    return "smashway lock\npid " + std::to_string(o.pid) + "\nstart " + o.start + "\nboot " + o.boot + "\nhost " +
           o.host + "\n";
}

Owner Parse(const std::string& text) {
    Owner o;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string key = line.substr(0, space), value = line.substr(space + 1);
        if (key == "pid") o.pid = std::atol(value.c_str());
        if (key == "start") o.start = value;
        if (key == "boot") o.boot = value;
        if (key == "host") o.host = value;
    }
    return o;
}

std::string ReadAll(int fd) {
    std::string text;
    char buf[512];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || text.size() > 4096) return text;
        text.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
}

bool WriteOwner(int fd, const Owner& me) {
    const std::string text = Format(me);
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

// Whether the owner may still be running. An owner on another host cannot be asked, so it
// counts as running; the message says which file to delete when it is not.
bool Alive(const Owner& o, const Owner& me) {
    if (o.pid <= 0) return false;
    if (!o.host.empty() && o.host != me.host) return true;
    if (!o.boot.empty() && !me.boot.empty() && o.boot != me.boot) return false;
    if (::kill(static_cast<pid_t>(o.pid), 0) != 0 && errno == ESRCH) return false;
    if (!o.start.empty()) {
        const std::string now = ProcessStart(o.pid);
        if (!now.empty() && now != o.start) return false;
    }
    return true;
}

bool SameFile(int fd, const fs::path& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// flock's answers on file systems that do not lock (as opposed to a lock held by another).
bool FlockUnsupported(int why) { return why == ENOLCK || why == EOPNOTSUPP || why == ENOSYS || why == EINVAL; }

std::string Reason(int why) { return std::strerror(why); }

}  // namespace

fs::path FolderLock::FileOf(const fs::path& folder) { return folder / "smashway.lock"; }

FolderLock::FolderLock(const fs::path& folder) : folder_(folder), file_(FileOf(folder)) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    Take();
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    // The owner file must go (it is the lock where flock fails); while this process holds it
    // no other game can have put its own in its place.
    if (lost_.empty() && SameFile(fd_, file_)) ::unlink(file_.c_str());
    ::close(fd_);
}

void FolderLock::Take() {
    const Owner me = Me();
    const std::string running = "the game is already running on the data folder " + folder_.string();
    for (int round = 0; round < kRounds; ++round) {
        int fd = -1;
        if (flock_) {
            bool writable = true;
            // Made here (O_EXCL), the file is this game's even where flock then fails.
            fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            const bool made = fd >= 0;
            const int makeError = made ? 0 : errno;
            if (!made) fd = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT) {
                if (makeError == EEXIST) continue;  // deleted between the two opens
                throw StoreError("cannot make the lock file " + file_.string() + ": " + Reason(makeError));
            }
            // A lock file the player cannot write (read-only, another user's) still takes an flock.
            if (fd < 0 && (errno == EACCES || errno == EPERM)) {
                writable = false;
                fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
            }
            if (fd < 0 && errno != EACCES && errno != EPERM)
                throw StoreError("cannot open the lock file " + file_.string() + ": " + Reason(errno));
            if (fd >= 0) {
                if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                    const int why = errno;
                    if (why == EWOULDBLOCK || !FlockUnsupported(why)) {
                        ::close(fd);
                        if (why == EWOULDBLOCK)
                            throw StoreError(running + " (another process holds " + file_.string() + ")");
                        throw StoreError("cannot lock " + file_.string() + ": " + Reason(why));
                    }
                    flock_ = false;
                    if (made && WriteOwner(fd, me)) {
                        fd_ = fd;
                        return;
                    }
                    ::close(fd);
                    if (made) ::unlink(file_.c_str());
                    fd = -1;
                } else if (!SameFile(fd, file_)) {
                    ::close(fd);  // deleted or replaced between the open and the lock
                    continue;
                } else {
                    const Owner other = Parse(ReadAll(fd));
                    if (!(other == me) && Alive(other, me)) {
                        ::close(fd);
                        throw StoreError(running + " (process " + std::to_string(other.pid) + " holds " +
                                         file_.string() + " without an flock)");
                    }
                    if (writable) WriteOwner(fd, me);
                    fd_ = fd;
                    return;
                }
            }
        }
        // The owner file: flock does not work here, or the file cannot be opened at all.
        fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (flock_ && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                throw StoreError(running + " (another process holds " + file_.string() + ")");
            }
            if (!WriteOwner(fd, me)) {
                const int why = errno;
                ::close(fd);
                ::unlink(file_.c_str());
                throw StoreError("cannot write the lock file " + file_.string() + ": " + Reason(why));
            }
            fd_ = fd;
            return;
        }
        if (errno != EEXIST) throw StoreError("cannot make the lock file " + file_.string() + ": " + Reason(errno));
        std::string text;
        struct stat st {};
        if (const int held = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC); held >= 0) {
            text = ReadAll(held);
            ::fstat(held, &st);
            ::close(held);
        } else if (errno == ENOENT) {
            continue;
        }
        const Owner other = Parse(text);
        const bool beingMade = text.empty() && st.st_mtime + kBeingMadeSeconds > std::time(nullptr);
        if (other == me || Alive(other, me) || beingMade) {
            std::string who =
                beingMade ? "a game that is starting"
                          : "process " + std::to_string(other.pid) + (other.host == me.host ? "" : " on " + other.host);
            throw StoreError(running + " (" + who + " holds " + file_.string() +
                             "; if no game runs there, delete that file)");
        }
        // Its owner is gone: move it aside, and let the next round make ours. Another game doing
        // the same at once finds the file gone or already replaced, and its round starts over.
        const fs::path aside = file_.string() + ".stale-" + std::to_string(me.pid);
        if (::rename(file_.c_str(), aside.c_str()) != 0) {
            if (errno == ENOENT) continue;
            throw StoreError("cannot take over the stale lock file " + file_.string() + ": " + Reason(errno));
        }
        std::string moved;
        if (const int m = ::open(aside.c_str(), O_RDONLY | O_CLOEXEC); m >= 0) {
            moved = ReadAll(m);
            ::close(m);
        }
        // What was moved is not what was judged stale: another game's new file. Back it goes
        // (unless yet another took the place; its owner's next check then finds it gone).
        if (moved != text) (void)::link(aside.c_str(), file_.c_str());
        ::unlink(aside.c_str());
    }
    throw StoreError("cannot take the lock file " + file_.string() + ": it keeps changing under this game");
}

std::string FolderLock::Check() {
    if (!lost_.empty()) return lost_;
    if (fd_ >= 0 && SameFile(fd_, file_)) return {};
    const int old = fd_;
    fd_ = -1;
    try {
        Take();
    } catch (const StoreError& e) {
        const std::string why = e.what();
        lost_ = why.find("already running") != std::string::npos
                    ? "another game has the data folder " + folder_.string() +
                          " now (its lock file was deleted or replaced under this game)"
                    : "the lock of the data folder " + folder_.string() + " was lost: " + why;
    }
    if (old >= 0) ::close(old);
    return lost_;
}

}  // namespace engine
