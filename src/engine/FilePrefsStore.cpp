#include "engine/FilePrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>

#include "engine/AtomicFile.h"
#include "engine/Json.h"
#include "engine/StoreError.h"
#include "engine/StoreText.h"
#include "engine/WebStorage.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<fs::path> FilePrefsStore::DefaultFolder() {
    // A relative folder would follow whatever folder the game was started from, so it is
    // ignored (as the XDG base directory rules say for XDG_DATA_HOME).
    auto absolute = [](const char* name) -> std::optional<fs::path> {
        const char* v = std::getenv(name);
        if (!v || !*v || !fs::path(v).is_absolute()) return std::nullopt;
        return fs::path(v);
    };
    if (const auto xdg = absolute("XDG_DATA_HOME")) return *xdg / "smashway";
    if (const auto home = absolute("HOME")) return *home / ".local/share/smashway";
    return std::nullopt;
}

namespace {

std::string Kind(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link (only files of the data folder itself are read)";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISDIR(mode)) return "a folder, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

// Reads all of fd, up to max bytes (more is an error): anything that stops the read is the
// file system's failure, not the content's.
std::string ReadAll(int fd, std::uintmax_t max, const std::string& what) {
    std::string text;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<std::size_t>(n));
            if (text.size() > max) {
                ::close(fd);
                throw StoreError(what + ": grew past " + std::to_string(max) + " bytes while read");
            }
            continue;
        }
        if (n == 0) break;
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(fd);
        throw StoreError(what + ": " + std::strerror(why));
    }
    ::close(fd);
    return text;
}

// Seconds and "-n" of a set-aside file's name, or nullopt for a name the store never gives.
std::optional<std::pair<std::int64_t, std::int64_t>> AsideAge(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    const std::string stamp = rest.substr(0, dash), count = dash == std::string::npos ? "1" : rest.substr(dash + 1);
    auto number = [](const std::string& s) -> std::optional<std::int64_t> {
        if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        return std::stoll(s);
    };
    const auto seconds = number(stamp), n = number(count);
    if (!seconds || !n) return std::nullopt;
    return std::make_pair(*seconds, *n);
}

}  // namespace

std::optional<std::string> FilePrefsStore::ReadStoreFile(const fs::path& path) {
    // Non-blocking, so a FIFO in its place is refused at once instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw StoreError("cannot open the preference store " + path.string() + ": " + std::strerror(errno));
    }
    const std::string what = "cannot read the preference store " + path.string();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string kind = Kind(st.st_mode);
        ::close(fd);
        throw StoreError(what + ": " + kind);
    }
    return ReadAll(fd, std::numeric_limits<std::uintmax_t>::max(), what);
}

std::string FilePrefsStore::ReadKeptFile(const fs::path& file) {
    struct stat before {};
    if (::lstat(file.c_str(), &before) != 0) throw StoreError(std::strerror(errno));
    if (!S_ISREG(before.st_mode)) throw StoreError(Kind(before.st_mode));
    const std::string bound = std::to_string(kMaxKeptFileBytes);
    auto tooLarge = [&](std::uintmax_t size) {
        return StoreError(std::to_string(size) + " bytes, more than the " + bound + " a kept file may have");
    };
    if (static_cast<std::uintmax_t>(before.st_size) > kMaxKeptFileBytes) throw tooLarge(before.st_size);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) throw StoreError(std::string("cannot open it: ") + std::strerror(errno));
    // What was opened must be what was looked at: a name swapped in between is refused.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != before.st_ino || st.st_dev != before.st_dev) {
        ::close(fd);
        throw StoreError("it changed while it was opened");
    }
    return ReadAll(fd, kMaxKeptFileBytes, "cannot read it");
}

FilePrefsStore::FilePrefsStore(fs::path path, Access access) : path_(std::move(path)), access_(access) {
    // A temp file left by a write that never reached its rename is never read; it goes so the
    // browser's mirror does not carry it along. A reader leaves it: it may be a live write.
    if (access_ == Access::ReadWrite) {
        RemoveAtomicLeftovers(path_);
        // A save the page crashed before mirroring is in the browser's journal.
        web::RestoreJournal(path_.string());
    }
    known_ = StampOf(path_);
    const std::optional<std::string> text = ReadStoreFile(path_);
    if (!text) return;
    StoreReading reading = ReadStoreText(*text);
    values_ = std::move(reading.values);
    if (reading.Whole()) return;
    const std::string read = values_.empty() ? std::string("no key") : std::to_string(values_.size()) + " key(s)";
    if (access_ == Access::ReadOnly) {
        // A look from outside leaves the file for the game's start to set aside.
        std::cerr << "smashway: the preference store " << path_ << " is damaged (" << reading.problem << "); read "
                  << read << " of it\n";
        return;
    }
    const fs::path aside = FreeAsidePath(
        path_,
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec)
        throw StoreError("cannot keep the damaged preference store " + path_.string() + " aside as " + aside.string() +
                         ": " + ec.message());
    setAside_ = aside;
    known_ = StampOf(path_);
    std::cerr << "smashway: the preference store " << path_ << " is damaged (" << reading.problem
              << "); kept the whole file as " << setAside_ << " and read " << read << " of it\n";
    DropOldAsideFiles();
    // The keys read are the store again at once, so a start before the next save has them.
    if (!values_.empty()) Write();
}

void FilePrefsStore::DropOldAsideFiles() {
    const std::string prefix = path_.filename().string() + kAsideMark;
    std::vector<std::pair<fs::path, std::uintmax_t>> files;  // oldest first
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (const fs::path& file : AsideFiles(path_)) {
        // Only what the store itself set aside: regular files with the names it gives.
        if (!fs::is_regular_file(fs::symlink_status(file, ec)) || !AsideAge(file.filename().string(), prefix)) continue;
        const std::uintmax_t size = fs::file_size(file, ec);
        files.emplace_back(file, ec ? 0 : size);
        bytes += ec ? 0 : size;
    }
    std::size_t count = files.size();
    for (const auto& [file, size] : files) {
        if (count <= kKeptFiles && bytes <= kKeptFileBytes) break;
        if (file == setAside_) continue;
        if (!fs::remove(file, ec)) continue;
        std::cerr << "smashway: removed the oldest file set aside, " << file << " (the folder keeps the newest "
                  << kKeptFiles << " within " << (kKeptFileBytes >> 20) << " MB)\n";
        --count;
        bytes -= size;
    }
}

FilePrefsStore::Stamp FilePrefsStore::StampOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size), st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec};
}

fs::path FilePrefsStore::FreeAsidePath(const fs::path& path, std::int64_t stamp) {
    // After the highest "-n" of the stamp, so a later file sorts later even when older ones
    // of that second are gone.
    const std::string prefix = path.filename().string() + kAsideMark;
    const std::string base = path.string() + kAsideMark + std::to_string(stamp);
    std::int64_t last = 0;
    for (const fs::path& file : AsideFiles(path))
        if (const auto age = AsideAge(file.filename().string(), prefix); age && age->first == stamp)
            last = std::max(last, age->second);
    std::error_code ec;
    if (last == 0 && !fs::exists(base, ec) && !fs::is_symlink(base, ec)) return base;
    fs::path aside;
    for (std::int64_t n = std::max<std::int64_t>(last, 1) + 1;; ++n) {
        aside = base + "-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::is_symlink(aside, ec)) return aside;
    }
}

std::vector<fs::path> FilePrefsStore::AsideFiles(const fs::path& path) {
    std::vector<std::pair<std::pair<std::int64_t, std::int64_t>, fs::path>> found;
    std::error_code ec;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string prefix = path.filename().string() + kAsideMark;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        // Names of no time sort first, as the oldest.
        found.emplace_back(AsideAge(name, prefix).value_or(std::make_pair(std::int64_t{-1}, std::int64_t{0})),
                           entry.path());
    }
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    for (auto& [age, file] : found) files.push_back(std::move(file));
    return files;
}

std::string FilePrefsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

std::vector<std::string> FilePrefsStore::KeysStartingWith(const std::string& prefix) const {
    std::vector<std::string> keys;
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

// The new value can be read back even when the save fails; lastWriteError tells whether the file
// has it.
void FilePrefsStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Write();
}

void FilePrefsStore::DeleteKey(const std::string& key) {
    // An absent key changes nothing, so it costs no write.
    if (values_.erase(key)) Write();
}

void FilePrefsStore::DeleteAll() {
    values_.clear();
    Write();
}

void FilePrefsStore::Write() {
    if (access_ == Access::ReadOnly) {
        lastWriteError_ = "the preference store " + path_.string() + " is open only for reading";
        return;
    }
    std::string error = writeGuard_ ? writeGuard_() : std::string();
    // A file this store did not write is another game's save (its lock file was deleted under
    // this one, or locks do not work on that disk): writing would overwrite its progress.
    if (error.empty() && !(StampOf(path_) == known_))
        error = "the preference store " + path_.string() + " was replaced by another program since this game last " +
                "saved; this game's progress is not written over it";
    const bool refused = !error.empty();
    const std::string text = refused ? std::string() : sorted_json(values_).dump();
    const bool written = !refused && WriteFileAtomically(path_, text, &error);
    // Whatever path names after an attempt is this store's (the rename may have happened even
    // when the flush after it failed).
    if (!refused) known_ = StampOf(path_);
    if (written) {
        web::Journal(path_.string(), text);
        if (!lastWriteError_.empty())
            std::cerr << "smashway: the preference store " << path_.string() << " is saved again\n";
        lastWriteError_.clear();
        return;
    }
    // Every write replaces the whole store, so the next one retries all that this one lost.
    if (lastWriteError_ != error)
        std::cerr << "smashway: could not save the preference store (" << error << "); the old file is kept\n";
    lastWriteError_ = error;
}

}  // namespace engine
