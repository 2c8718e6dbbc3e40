// LD_PRELOAD library for the store's fault harness (scripts/store-faults): counts the game's
// calls on its preference store (files named prefs.json*, and the folder it fsyncs) and on
// the folder's lock, and, on the k-th call of one kind, kills the process or makes it fail.
//
//   SWF_CALL   open | read | write | fsync | close | rename | statvfs
//              | fsync-dir (the fsyncs of a folder alone, also counted as fsync)
//              | flock (any flock: a file system that does not lock fails them all)
//              | lock-open (opens of an existing smashway.lock for writing: a read-only lock
//                file, as a player who is not root finds it)
//   SWF_AT     k, 1-based (default 1)
//   SWF_DO     kill-before | kill-after | kill-mid (half of the write, then the kill)
//              | fail-once | fail-always (this call and every later one of its kind)
//              | short (every write from the k-th on takes at most half of what it is given)
//              | room (statvfs reports SWF_ROOM bytes free)
//   SWF_ERRNO  the errno of a failure: EIO, ENOSPC, EACCES, ENOLCK or EOPNOTSUPP (default EIO)
//   SWF_ROOM   free bytes statvfs reports with SWF_DO=room
//   SWF_COUNTS a file that gets "kind count" lines at exit (open-write counts opens for writing)
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Kind { kOpen, kRead, kWrite, kFsync, kClose, kRename, kStatvfs, kOpenWrite, kFsyncDir, kFlock, kLockOpen, kKinds };
const char* const kNames[kKinds] = {"open",    "read",       "write",     "fsync", "close",    "rename",
                                    "statvfs", "open-write", "fsync-dir", "flock", "lock-open"};

struct Plan {
    int kind = -1;
    long at = 1;
    char action[16] = "";
    int error = EIO;
    unsigned long long room = 0;
    const char* countsFile = nullptr;
};

Plan g_plan;
long g_count[kKinds] = {};
enum Track : char { kNo, kFile, kFolder };
Track g_tracked[4096] = {};  // descriptors of the store's files and folder
bool g_ready = false;

void Setup() {
    if (g_ready) return;
    g_ready = true;
    if (const char* c = std::getenv("SWF_CALL"))
        for (int k = 0; k < kKinds; ++k)
            if (std::strcmp(c, kNames[k]) == 0) g_plan.kind = k;
    if (const char* a = std::getenv("SWF_AT")) g_plan.at = std::atol(a);
    if (const char* d = std::getenv("SWF_DO")) std::snprintf(g_plan.action, sizeof g_plan.action, "%s", d);
    if (const char* e = std::getenv("SWF_ERRNO")) {
        if (std::strcmp(e, "ENOSPC") == 0) g_plan.error = ENOSPC;
        if (std::strcmp(e, "EACCES") == 0) g_plan.error = EACCES;
        if (std::strcmp(e, "ENOLCK") == 0) g_plan.error = ENOLCK;
        if (std::strcmp(e, "EOPNOTSUPP") == 0) g_plan.error = EOPNOTSUPP;
    }
    if (const char* r = std::getenv("SWF_ROOM")) g_plan.room = std::strtoull(r, nullptr, 10);
    g_plan.countsFile = std::getenv("SWF_COUNTS");
}

bool IsStoreFile(const char* path) {
    if (!path) return false;
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    return std::strncmp(base, "prefs.json", 10) == 0;
}

bool IsLockFile(const char* path) {
    if (!path) return false;
    const char* base = std::strrchr(path, '/');
    return std::strcmp(base ? base + 1 : path, "smashway.lock") == 0;
}

bool Is(const char* action) { return std::strcmp(g_plan.action, action) == 0; }

// What to do with this call: 0 go on, 1 fail it. Kills happen here ("kill-after" is for the
// caller, once the real call returned).
int Before(int kind, long n) {
    if (kind != g_plan.kind || n < g_plan.at) return 0;
    if (n == g_plan.at && Is("kill-before")) ::kill(::getpid(), SIGKILL);
    if ((n == g_plan.at && Is("fail-once")) || Is("fail-always")) return 1;
    return 0;
}

void After(int kind, long n) {
    if (kind == g_plan.kind && n == g_plan.at && Is("kill-after")) ::kill(::getpid(), SIGKILL);
}

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool Tracked(int fd) { return fd >= 0 && fd < 4096 && g_tracked[fd] != kNo; }

struct CountsAtExit {
    ~CountsAtExit() {
        if (!g_plan.countsFile) return;
        if (FILE* f = std::fopen(g_plan.countsFile, "w")) {
            for (int k = 0; k < kKinds; ++k) std::fprintf(f, "%s %ld\n", kNames[k], g_count[k]);
            std::fclose(f);
        }
    }
} g_countsAtExit;

int OpenImpl(const char* path, int flags, mode_t mode) {
    static auto real = Real<int (*)(const char*, int, ...)>("open");
    Setup();
    if (IsLockFile(path) && (flags & (O_WRONLY | O_RDWR)) && !(flags & O_EXCL) && ::access(path, F_OK) == 0) {
        const long n = ++g_count[kLockOpen];
        if (Before(kLockOpen, n)) {
            errno = g_plan.error;
            return -1;
        }
    }
    const bool track = IsStoreFile(path) || (flags & O_DIRECTORY);
    if (!track) return real(path, flags, mode);
    const long n = ++g_count[kOpen];
    if (flags & (O_WRONLY | O_RDWR | O_CREAT)) ++g_count[kOpenWrite];
    if (Before(kOpen, n)) {
        errno = g_plan.error;
        return -1;
    }
    const int fd = real(path, flags, mode);
    if (fd >= 0 && fd < 4096) g_tracked[fd] = (flags & O_DIRECTORY) ? kFolder : kFile;
    After(kOpen, n);
    return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    return OpenImpl(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    return OpenImpl(path, flags, mode);
}

ssize_t read(int fd, void* buf, size_t size) {
    static auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
    if (!Tracked(fd)) return real(fd, buf, size);
    const long n = ++g_count[kRead];
    if (Before(kRead, n)) {
        errno = g_plan.error;
        return -1;
    }
    const ssize_t r = real(fd, buf, size);
    After(kRead, n);
    return r;
}

ssize_t write(int fd, const void* buf, size_t size) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (!Tracked(fd)) return real(fd, buf, size);
    const long n = ++g_count[kWrite];
    if (Before(kWrite, n)) {
        errno = g_plan.error;
        return -1;
    }
    if (g_plan.kind == kWrite && n == g_plan.at && Is("kill-mid")) {
        real(fd, buf, size / 2);
        ::kill(::getpid(), SIGKILL);
    }
    const bool shorten = g_plan.kind == kWrite && n >= g_plan.at && Is("short") && size > 1;
    const ssize_t r = real(fd, buf, shorten ? size / 2 : size);
    After(kWrite, n);
    return r;
}

int fsync(int fd) {
    static auto real = Real<int (*)(int)>("fsync");
    if (!Tracked(fd)) return real(fd);
    const long n = ++g_count[kFsync];
    const long nDir = g_tracked[fd] == kFolder ? ++g_count[kFsyncDir] : 0;
    if (Before(kFsync, n) || (nDir && Before(kFsyncDir, nDir))) {
        errno = g_plan.error;
        return -1;
    }
    const int r = real(fd);
    After(kFsync, n);
    if (nDir) After(kFsyncDir, nDir);
    return r;
}

int flock(int fd, int op) {
    static auto real = Real<int (*)(int, int)>("flock");
    Setup();
    const long n = ++g_count[kFlock];
    if (Before(kFlock, n)) {
        errno = g_plan.error;
        return -1;
    }
    return real(fd, op);
}

int close(int fd) {
    static auto real = Real<int (*)(int)>("close");
    if (!Tracked(fd)) return real(fd);
    g_tracked[fd] = kNo;
    const long n = ++g_count[kClose];
    // A failed close still releases the descriptor, as the kernel's does.
    const int r = real(fd);
    if (Before(kClose, n)) {
        errno = g_plan.error;
        return -1;
    }
    After(kClose, n);
    return r;
}

int rename(const char* from, const char* to) {
    static auto real = Real<int (*)(const char*, const char*)>("rename");
    Setup();
    if (!IsStoreFile(to)) return real(from, to);
    const long n = ++g_count[kRename];
    if (Before(kRename, n)) {
        errno = g_plan.error;
        return -1;
    }
    const int r = real(from, to);
    After(kRename, n);
    return r;
}

int statvfs(const char* path, struct statvfs* out) {
    static auto real = Real<int (*)(const char*, struct statvfs*)>("statvfs");
    Setup();
    const int r = real(path, out);
    const long n = ++g_count[kStatvfs];
    if (r == 0 && g_plan.kind == kStatvfs && n >= g_plan.at && Is("room")) {
        out->f_frsize = 1;
        out->f_bavail = g_plan.room;
    }
    return r;
}

}  // extern "C"
