#pragma once
// Local analytics: events become JSON lines appended to a file in the user's data folder.
// Lines are buffered and written when the buffer fills, on SendEventsBuffer and at
// destruction. A file that cannot be written costs the events, never the game.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "sdk/IAnalyticsSink.h"

namespace sdk {

class FileAnalyticsSink : public IAnalyticsSink {
public:
    /// Appends to path (its folder is made on the first write).
    explicit FileAnalyticsSink(std::filesystem::path path, std::size_t bufferLines = 32);
    ~FileAnalyticsSink() override;
    FileAnalyticsSink(const FileAnalyticsSink&) = delete;
    FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

    void ReportEvent(const std::string& name, const AnalyticsParams& params) override;
    void SendEventsBuffer() override;

    const std::filesystem::path& path() const { return path_; }
    std::size_t buffered() const { return lines_.size(); }
    /// Events lost because the file could not be written and the buffer was full.
    std::size_t dropped() const { return dropped_; }
    /// One event as the line the file gets (without the newline).
    static std::string FormatLine(const std::string& name, const AnalyticsParams& params, long long unixMillis);

private:
    bool Flush() noexcept;
    std::filesystem::path path_;
    std::size_t bufferLines_;
    std::vector<std::string> lines_;
    std::size_t dropped_ = 0;
};

}  // namespace sdk
