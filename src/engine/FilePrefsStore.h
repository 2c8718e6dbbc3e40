#pragma once
// The preference store of the desktop and browser forms: one JSON object of strings in one
// file, replaced atomically on every write (temp file, fsync, rename, fsync of the folder), so
// a kill at any moment leaves the old or the new file, never a torn one. A file that this
// store did not read or write (another game saved there) is never written over: that write
// fails instead. In the browser each write also asks for a copy to IndexedDB
// (engine/WebStorage.h).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/PrefsStore.h"

namespace engine {

class FilePrefsStore : public PrefsStore {
public:
    enum class Access {
        ReadWrite,  // the folder's one writer (the caller holds its FolderLock)
        ReadOnly,   // a look from outside: removes no leftover, refuses every write
    };

    /// Opens (or starts) the store at path. A missing file is an empty store. A damaged one
    /// (engine/StoreText.h) is read as far as it goes; a writer then moves the whole file aside
    /// (path + ".unreadable-<time>", with "-2", "-3"... when that name is taken, so nothing is
    /// overwritten), writes back the keys it read and lets the oldest files set aside go
    /// beyond kKeptFiles within kKeptFileBytes, reporting each on stderr. A file that cannot be
    /// opened, read (permissions, I/O, not a regular file) or moved aside throws StoreError
    /// and changes nothing. A writer removes the temp files of writes cut short.
    explicit FilePrefsStore(std::filesystem::path path, Access access = Access::ReadWrite);

    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> KeysStartingWith(const std::string& prefix) const override;

    std::string lastWriteError() const override { return lastWriteError_; }
    /// Asked before every write: a reason not to write (the folder is another game's now)
    /// fails that write with the reason, as a failed save.
    void SetWriteGuard(std::function<std::string()> guard) { writeGuard_ = std::move(guard); }

    const std::filesystem::path& path() const { return path_; }
    const std::map<std::string, std::string>& values() const { return values_; }
    /// Where a damaged file was moved at open, or empty.
    const std::filesystem::path& setAside() const { return setAside_; }

    /// The store file's text, or nullopt when there is none; throws StoreError when it cannot
    /// be read or is no regular file (a FIFO is never waited on).
    static std::optional<std::string> ReadStoreFile(const std::filesystem::path& path);
    /// A file set aside, as `profile restore` takes it: only a regular file of the folder
    /// itself (a symbolic link is not followed) of at most kMaxKeptFileBytes. Throws
    /// StoreError saying why not, e.g. "a FIFO, not a regular file".
    static std::string ReadKeptFile(const std::filesystem::path& file);
    static constexpr std::uintmax_t kMaxKeptFileBytes = 64u << 20;
    static constexpr std::size_t kKeptFiles = 8;
    static constexpr std::uintmax_t kKeptFileBytes = 64u << 20;

    /// A name for setting path aside at stamp (seconds) that no file has yet.
    static std::filesystem::path FreeAsidePath(const std::filesystem::path& path, std::int64_t stamp);
    /// Everything in the folder named as path set aside, oldest first (by the time in the name).
    static std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& path);
    static constexpr const char* kAsideMark = ".unreadable-";
    /// The folder of $XDG_DATA_HOME/smashway, else ~/.local/share/smashway; only absolute
    /// values count, and nullopt when neither is one.
    static std::optional<std::filesystem::path> DefaultFolder();

private:
    void Write();
    void DropOldAsideFiles();
    // Which file path names (none, or its inode, size and time), to tell a file that another
    // program put there from the one this store last read or wrote.
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& path);

    std::filesystem::path path_;
    Access access_;
    std::filesystem::path setAside_;
    std::map<std::string, std::string> values_;
    std::string lastWriteError_;
    std::function<std::string()> writeGuard_;
    Stamp known_;  // the file as this store last read or wrote it
};

}  // namespace engine
