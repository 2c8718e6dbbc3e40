#include "sdk/FileAnalyticsSink.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace sdk {

namespace {
// While the file stays unwritable the buffer keeps at most this many lines, oldest dropped.
constexpr std::size_t kMaxHeldLines = 1024;
}  // namespace

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path path, std::size_t bufferLines)
    : path_(std::move(path)), bufferLines_(bufferLines == 0 ? 1 : bufferLines) {}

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
        std::error_code ec;
        if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
        std::ofstream out(path_, std::ios::app | std::ios::binary);
        if (!out) return false;
        std::string text;
        for (const auto& l : lines_) {
            text += l;
            text += '\n';
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) return false;
        lines_.clear();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace sdk
