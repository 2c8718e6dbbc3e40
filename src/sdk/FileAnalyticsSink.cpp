#include "sdk/FileAnalyticsSink.h"

#include <chrono>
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
        std::string text;
        for (const auto& l : lines_) {
            if (l.size() + 1 > maxFileBytes_) {
                ++dropped_;  // could never be kept
                continue;
            }
            text += l;
            text += '\n';
        }
        std::error_code ec;
        if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
        const auto size = std::filesystem::file_size(path_, ec);
        const std::size_t held = ec ? 0 : static_cast<std::size_t>(size);
        if (!LeavesRoom(text.size())) {
            dropped_ += lines_.size();
            lines_.clear();
            return false;
        }
        const bool fits = maxFileBytes_ == kNoCap || (held <= maxFileBytes_ && text.size() <= maxFileBytes_ - held);
        if (!(fits ? Append(text) : RewriteWithin(text))) return false;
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
    // A rewrite within the cap needs a second copy while its temp file exists.
    const unsigned long long need = (maxFileBytes_ == kNoCap ? bytes : 2ull * maxFileBytes_) + kRoomKeptFree;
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

bool FileAnalyticsSink::RewriteWithin(const std::string& text) {
    std::string all;
    {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        all = ss.str();
    }
    if (!all.empty() && all.back() != '\n') all += '\n';
    all += text;
    // Keep the newest whole lines that fit: cut at the first line start within the cap.
    if (all.size() > maxFileBytes_) {
        std::size_t cut = all.size() - maxFileBytes_;
        if (cut > 0 && all[cut - 1] != '\n') {
            const std::size_t next = all.find('\n', cut);
            cut = next == std::string::npos ? all.size() : next + 1;
        }
        all.erase(0, cut);
    }
    return engine::WriteFileAtomically(path_, all);
}

}  // namespace sdk
