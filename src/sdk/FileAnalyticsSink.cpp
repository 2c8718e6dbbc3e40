#include "sdk/FileAnalyticsSink.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#if !defined(__EMSCRIPTEN__)
#include <sys/statvfs.h>
#endif

#include "engine/AtomicFile.h"
#include "engine/WebStorage.h"

namespace sdk {

namespace {
// While the file stays unwritable the buffer keeps at most this many lines, oldest dropped.
constexpr std::size_t kMaxHeldLines = 1024;
}  // namespace

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path path, std::size_t bufferLines, std::size_t maxFileBytes)
    : path_(std::move(path)), bufferLines_(bufferLines == 0 ? 1 : bufferLines), maxFileBytes_(maxFileBytes) {
    // A rewrite cut short leaves its temp file; it is never read.
    engine::RemoveAtomicLeftovers(path_);
    engine::RemoveAtomicLeftovers(olderPath());
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    if (in && in.tellg() > 0) {
        in.seekg(-1, std::ios::end);
        startNewLine_ = in.get() != '\n';
    }
}

FileAnalyticsSink::~FileAnalyticsSink() { Flush(); }

std::string FileAnalyticsSink::FormatLine(const std::string& name, const AnalyticsParams& params,
                                          long long unixMillis) {
    nlohmann::ordered_json line;
    line["event"] = name;
    line["time"] = unixMillis;
    auto& p = line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        if (const auto* s = std::get_if<std::string>(&value))
            p[key] = *s;
        else
            p[key] = std::get<bool>(value);
    }
    // Replacement keeps a line writable even when a parameter holds broken UTF-8.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void FileAnalyticsSink::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    try {
        const auto now =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        lines_.push_back(FormatLine(name, params, static_cast<long long>(now)));
        if (lines_.size() >= bufferLines_) Flush();
        if (lines_.size() > kMaxHeldLines) {
            const std::size_t extra = lines_.size() - kMaxHeldLines;
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(extra));
            dropped_ += extra;
        }
    } catch (...) {
        ++dropped_;
    }
}

void FileAnalyticsSink::SendEventsBuffer() { Flush(); }

bool FileAnalyticsSink::Flush() noexcept {
    if (lines_.empty()) return true;
    try {
        std::size_t bytes = 0;
        for (const auto& l : lines_) bytes += l.size() + 1;
        std::error_code ec;
        if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
        if (!LeavesRoom(bytes)) {
            dropped_ += lines_.size();
            lines_.clear();
            return false;
        }
        const auto size = std::filesystem::file_size(path_, ec);
        std::size_t held = ec ? 0 : static_cast<std::size_t>(size);
        // The lines go out in runs that fit the file; between two runs the file takes its turn.
        std::string run = startNewLine_ ? "\n" : "";
        std::size_t from = 0;  // lines_ from here on are not in the file yet
        const auto keepUnwritten = [&] {
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(from));
            return false;
        };
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::size_t line = lines_[i].size() + 1;
            if (line > maxFileBytes_) {
                ++dropped_;  // could never be kept
                continue;
            }
            const std::size_t filled = held + run.size();
            if (maxFileBytes_ != kNoCap && filled + line > maxFileBytes_ && filled > 0) {
                if (!Append(run)) return keepUnwritten();
                startNewLine_ = false;
                from = i;
                if (!TurnOver(filled)) return keepUnwritten();
                held = 0;
                run.clear();
            }
            run += lines_[i];
            run += '\n';
        }
        if (!Append(run)) return keepUnwritten();
        startNewLine_ = false;
        lines_.clear();
        return true;
    } catch (...) {
        return false;
    }
}

bool FileAnalyticsSink::LeavesRoom(std::size_t bytes) const {
#if defined(__EMSCRIPTEN__)
    // The browser's quota is not what statvfs reports; its small cap keeps the file in bounds.
    (void)bytes;
    return true;
#else
    struct statvfs fsInfo {};
    const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    if (::statvfs(folder.c_str(), &fsInfo) != 0) return true;  // the write itself will tell
    const unsigned long long room = static_cast<unsigned long long>(fsInfo.f_bavail) * fsInfo.f_frsize;
    // A turn renames, which takes no room: only the lines themselves need it.
    const unsigned long long need = bytes + kRoomKeptFree;
    return room >= need;
#endif
}

bool FileAnalyticsSink::Append(const std::string& text) {
    if (text.empty()) return true;
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) return false;
    engine::web::NoteSaved(path_.string());
    return true;
}

bool FileAnalyticsSink::TurnOver(std::size_t held) {
    const std::filesystem::path older = olderPath();
    if (held <= maxFileBytes_) {
        if (std::rename(path_.c_str(), older.c_str()) != 0) return false;
    } else {
        // A file from before the cap (or a larger one) keeps only its newest whole lines that
        // fit, once.
        std::string all;
        {
            std::ifstream in(path_, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            all = ss.str();
        }
        std::size_t cut = all.size() > maxFileBytes_ ? all.size() - maxFileBytes_ : 0;
        if (cut > 0 && all[cut - 1] != '\n') {
            const std::size_t next = all.find('\n', cut);
            cut = next == std::string::npos ? all.size() : next + 1;
        }
        if (!engine::WriteFileAtomically(older, all.substr(cut))) return false;
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    engine::web::NoteSaved(older.string());
    return true;
}

}  // namespace sdk
