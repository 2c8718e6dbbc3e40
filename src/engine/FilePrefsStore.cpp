#include "engine/FilePrefsStore.h"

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
        const json j = json::parse(ss.str());
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_string()) throw std::runtime_error("value of \"" + it.key() + "\" is not a string");
            values_[it.key()] = it.value().get<std::string>();
        }
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    values_.clear();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    setAside_ = path_;
    setAside_ += ".unreadable-" + std::to_string(stamp);
    fs::rename(path_, setAside_, ec);
    std::cerr << "smashway: the preference store " << path_ << " is unreadable (" << problem << "); kept it as "
              << setAside_ << " and started an empty store\n";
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
    json j = json::object();
    for (const auto& [k, v] : values_) j[k] = v;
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
