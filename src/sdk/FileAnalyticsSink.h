#pragma once
// Local analytics: events become JSON lines appended to a file in the user's data folder.
// Lines are buffered and written when the buffer fills, on SendEventsBuffer and at
// destruction. A file that cannot be written costs the events, never the game. With a size
// cap the file takes turns with an older one (olderPath): when the next line would take it
// past the cap it becomes the older file (replacing the one before) and a new one starts. The
// older file then the newer one hold the newest events in order, at least the cap's worth (to
// a whole line) and at most twice it, and each event is written once, so an event costs the
// same past the cap as before it. The events are also dropped rather than written when the
// disk would be left with less than kRoomKeptFree: that room is the profile's.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "sdk/IAnalyticsSink.h"

namespace sdk {

class FileAnalyticsSink : public IAnalyticsSink {
public:
    static constexpr std::size_t kNoCap = std::numeric_limits<std::size_t>::max();
    /// Free space the events never take: the profile's next saves (a few KB, written through
    /// a temp copy) with a wide margin.
    static constexpr std::size_t kRoomKeptFree = 1024 * 1024;

    /// Appends to path (its folder is made on the first write); the file never grows past
    /// maxFileBytes.
    explicit FileAnalyticsSink(std::filesystem::path path, std::size_t bufferLines = 32,
                               std::size_t maxFileBytes = kNoCap);
    ~FileAnalyticsSink() override;
    FileAnalyticsSink(const FileAnalyticsSink&) = delete;
    FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

    void ReportEvent(const std::string& name, const AnalyticsParams& params) override;
    void SendEventsBuffer() override;

    const std::filesystem::path& path() const { return path_; }
    std::size_t buffered() const { return lines_.size(); }
    std::size_t maxFileBytes() const { return maxFileBytes_; }
    /// The file of the turn before (path + ".1"), read before path.
    std::filesystem::path olderPath() const { return path_.string() + ".1"; }
    /// Events lost: the file could not be written and the buffer was full, or one line alone
    /// was longer than the cap.
    std::size_t dropped() const { return dropped_; }
    /// One event as the line the file gets (without the newline).
    static std::string FormatLine(const std::string& name, const AnalyticsParams& params, long long unixMillis);

private:
    bool Flush() noexcept;
    bool LeavesRoom(std::size_t bytes) const;
    bool Append(const std::string& text);
    bool TurnOver(std::size_t held);
    std::filesystem::path path_;
    std::size_t bufferLines_;
    std::size_t maxFileBytes_;
    std::vector<std::string> lines_;
    std::size_t dropped_ = 0;
    bool startNewLine_ = false;  // the file ends in a line cut short (a kill during an append)
};

}  // namespace sdk
