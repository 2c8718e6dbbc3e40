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
#include <optional>

#include "engine/AtomicFile.h"
#include "engine/Json.h"
#include "engine/StoreError.h"

namespace engine {

namespace fs = std::filesystem;

fs::path FilePrefsStore::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "smashway";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/smashway";
    return fs::path(".smashway");
}

namespace {
// The whole file, or nullopt when there is none. Anything else that stops the read is the
// file system's failure, not the content's: it is thrown, and nothing is touched.
std::optional<std::string> ReadWhole(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw StoreError("cannot open the preference store " + path.string() + ": " + std::strerror(errno));
    }
    std::string text;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) break;
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(fd);
        throw StoreError("cannot read the preference store " + path.string() + ": " + std::strerror(why));
    }
    ::close(fd);
    return text;
}
}  // namespace

FilePrefsStore::FilePrefsStore(fs::path path, Access access) : path_(std::move(path)), access_(access) {
    std::error_code ec;
    // A temp file left by a write that never reached its rename is never read; it goes so the
    // browser's mirror does not carry it along. A reader leaves it: it may be a live write.
    if (access_ == Access::ReadWrite) RemoveAtomicLeftovers(path_);
    known_ = StampOf(path_);
    const std::optional<std::string> text = ReadWhole(path_);
    if (!text) return;
    std::string problem;
    try {
        values_ = ParseStoreText(*text);
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    values_.clear();
    if (access_ == Access::ReadOnly) {
        // A look from outside leaves the file for the game's start to set aside.
        std::cerr << "smashway: the preference store " << path_ << " is unreadable (" << problem << ")\n";
        return;
    }
    setAside_ = FreeAsidePath(
        path_,
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    fs::rename(path_, setAside_, ec);
    known_ = StampOf(path_);
    std::cerr << "smashway: the preference store " << path_ << " is unreadable (" << problem << "); kept it as "
              << setAside_ << " and started an empty store\n";
}

std::map<std::string, std::string> FilePrefsStore::ParseStoreText(const std::string& text) {
    const sorted_json j = ParseStoredJson(text);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    std::map<std::string, std::string> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) throw std::runtime_error("value of \"" + it.key() + "\" is not a string");
        values.emplace_hint(values.end(), it.key(), it.value().get<std::string>());
    }
    return values;
}

FilePrefsStore::Stamp FilePrefsStore::StampOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size), st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec};
}

fs::path FilePrefsStore::FreeAsidePath(const fs::path& path, std::int64_t stamp) {
    const std::string base = path.string() + kAsideMark + std::to_string(stamp);
    std::error_code ec;
    fs::path aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

std::vector<fs::path> FilePrefsStore::AsideFiles(const fs::path& path) {
    std::vector<fs::path> found;
    std::error_code ec;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string prefix = path.filename().string() + kAsideMark;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

std::string FilePrefsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void FilePrefsStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Write();
}

void FilePrefsStore::DeleteKey(const std::string& key) {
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
    const bool written = !refused && WriteFileAtomically(path_, sorted_json(values_).dump(), &error);
    // Whatever path names after an attempt is this store's (the rename may have happened even
    // when the flush after it failed).
    if (!refused) known_ = StampOf(path_);
    if (written) {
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
