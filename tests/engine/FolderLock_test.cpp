/*
 * Tests a lock that lets one game at a time use a data folder. Two mechanisms are covered: flock
 * on the open lock file, tried with several locks in this process, and the owner written as text
 * in that file, tried with forked processes. Refusal makes a second attempt and turns the outcome
 * into a string, while Check asks a lock already held whether it still stands.
 */
#include "engine/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>

#include "engine/StoreError.h"

namespace fs = std::filesystem;

namespace {

struct LockFolder {
    // The data folder sits one level below the folder named after the process, and cleanup removes
    // that outer one. Nothing creates either here, so the lock has to make the path itself.
    fs::path dir = fs::temp_directory_path() / ("smashway-lock-" + std::to_string(::getpid())) / "data";
    LockFolder() { fs::remove_all(dir.parent_path()); }
    ~LockFolder() { fs::remove_all(dir.parent_path()); }
    fs::path file() const { return engine::FolderLock::FileOf(dir); }
};

// Returns the reason a new lock is refused, or an empty string if it was granted; a granted lock
// is released again before the function returns.
std::string Refusal(const fs::path& dir) {
    try {
        engine::FolderLock second(dir);
    } catch (const engine::StoreError& e) {
        return e.what();
    }
    return {};
}

// flock belongs to the open file, so a second lock in this process stands for a second game.
TEST(FolderLock, ASecondHolderIsRefusedNamingTheFolderUntilTheFirstLetsGo) {
    // Declared before the locks so that it is destroyed after them, and the folder goes once they
    // have let go.
    LockFolder f;
    std::optional<engine::FolderLock> first(std::in_place, f.dir);
    EXPECT_TRUE(first->usesFlock());
    const std::string why = Refusal(f.dir);
    EXPECT_NE(why.find("already running on the data folder " + f.dir.string()), std::string::npos) << why;
    first.reset();
    EXPECT_FALSE(fs::exists(f.file()));  // let go with the game
    EXPECT_NO_THROW(engine::FolderLock again(f.dir));
}

TEST(FolderLock, ALockFileDeletedOrReplacedIsTakenAgainOrTheFolderIsLostForGood) {
    {
        SCOPED_TRACE("deleted, nobody else came: taken again");
        LockFolder f;
        engine::FolderLock first(f.dir);
        fs::remove(f.file());
        EXPECT_EQ(first.Check(), "");
        EXPECT_TRUE(fs::exists(f.file()));
        EXPECT_NE(Refusal(f.dir), "");
    }
    {
        SCOPED_TRACE("replaced by another file that nobody holds: taken again");
        LockFolder f;
        engine::FolderLock first(f.dir);
        std::ofstream(f.dir / "other") << "x";
        // The name now leads to a different file, so the flock held on the old one no longer keeps
        // anybody out.
        fs::rename(f.dir / "other", f.file());
        EXPECT_EQ(first.Check(), "");
        EXPECT_NE(Refusal(f.dir), "");
    }
    {
        SCOPED_TRACE("deleted, and a second game took the new one: lost, even after it went");
        LockFolder f;
        engine::FolderLock first(f.dir);
        fs::remove(f.file());
        std::optional<engine::FolderLock> second(std::in_place, f.dir);
        const std::string why = first.Check();
        EXPECT_NE(why.find("another game has the data folder " + f.dir.string()), std::string::npos) << why;
        second.reset();
        // The same reason is still given although the second game has gone, as it may have changed
        // the data meanwhile.
        EXPECT_EQ(first.Check(), why);
    }
    {
        SCOPED_TRACE("untouched: held");
        LockFolder f;
        engine::FolderLock first(f.dir);
        EXPECT_EQ(first.Check(), "");
        EXPECT_EQ(first.Check(), "");
    }
}

// Waiting for the child matters: until it is reaped, its id still belongs to a zombie process.
long DeadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The owner the file names counts where flock does not (a game on a disk where flock fails
// writes only that); one that is gone, or a pid now used by another process, is taken over.
TEST(FolderLock, TheOwnerInTheFileKeepsOthersOutWhileItRuns) {
    const pid_t sleeper = ::fork();
    if (sleeper == 0) {
        ::pause();
        ::_exit(0);
    }
    // Zero-filled and passed one byte short, so the name stays terminated even if it is cut off.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    struct Case {
        std::string what, owner;
        bool refused;
    };
    // A process on another host cannot be looked up from here, so its entry is respected. The
    // start and boot cases name the live sleeper too, but their mismatch shows that the id
    // belonged to an earlier process.
    const std::vector<Case> cases = {
        {"a running process", "pid " + std::to_string(sleeper) + "\nhost " + host + "\n", true},
        {"a process on another host", "pid " + std::to_string(sleeper) + "\nhost elsewhere.example\n", true},
        {"a process that ended", "pid " + std::to_string(DeadPid()) + "\nhost " + host + "\n", false},
        {"a reused pid (another start)", "pid " + std::to_string(sleeper) + "\nstart 1\nhost " + host + "\n", false},
        {"another boot", "pid " + std::to_string(sleeper) + "\nboot not-this-boot\nhost " + host + "\n", false},
        {"no owner at all (an older game's file)", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockFolder f;
        fs::create_directories(f.dir);
        // Written without taking flock, so the owner text alone decides the outcome.
        std::ofstream(f.file()) << "smashway lock\n" << c.owner;
        const std::string why = Refusal(f.dir);
        EXPECT_EQ(!why.empty(), c.refused) << why;
        if (c.refused) {
            EXPECT_NE(why.find(std::to_string(sleeper)), std::string::npos) << why;
        }
    }
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
}

}  // namespace
