#include "engine/FilePrefsStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/AtomicFile.h"
#include "engine/Json.h"

namespace engine {

namespace fs = std::filesystem;

fs::path FilePrefsStore::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "smashway";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/smashway";
    return fs::path(".smashway");
}

FilePrefsStore::FilePrefsStore(fs::path path) : path_(std::move(path)) {
    std::error_code ec;
    // A temp file left by a write that never reached its rename is never read; it goes so the
    // browser's mirror does not carry it along.
    fs::remove(AtomicTempPath(path_), ec);
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string problem;
    try {
        values_ = ParseStoreText(ss.str());
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    values_.clear();
    setAside_ = FreeAsidePath(
        path_,
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    fs::rename(path_, setAside_, ec);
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
    const sorted_json j(values_);
    if (WriteFileAtomically(path_, j.dump())) {
        reportedWriteError_ = false;
        return;
    }
    if (!reportedWriteError_) {
        std::cerr << "smashway: could not write the preference store " << path_ << "; the old file is kept\n";
        reportedWriteError_ = true;
    }
}

}  // namespace engine
