#pragma once
// The preference store of the desktop and browser forms: one JSON object of strings in one
// file, replaced atomically on every write (temp file, fsync, rename, fsync of the folder), so
// a kill at any moment leaves the old or the new file, never a torn one. In the browser each
// write also asks for a copy to IndexedDB (engine/WebStorage.h).
#include <cstdint>
#include <filesystem>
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
    /// The folder of $XDG_DATA_HOME/smashway, else ~/.local/share/smashway.
    static std::filesystem::path DefaultFolder();

private:
    void Write();
    void DropOldAsideFiles();

    std::filesystem::path path_;
    Access access_;
    std::filesystem::path setAside_;
    std::map<std::string, std::string> values_;
    std::string lastWriteError_;
};

}  // namespace engine
