#pragma once
// Keeps every reported event in memory, for tests.
#include <string>
#include <vector>

#include "sdk/IAnalyticsSink.h"

namespace sdk {

class RecordingAnalyticsSink : public IAnalyticsSink {
public:
    struct Entry {
        std::string name;
        AnalyticsParams params;
        /// How many SendEventsBuffer calls came before this event.
        int sendsBefore = 0;
    };
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override {
        events.push_back(Entry{name, params, sends});
    }
    void SendEventsBuffer() override { ++sends; }

    /// Value of key in an entry as text ("true"/"false" for a flag), empty when absent.
    static std::string Param(const Entry& e, const std::string& key) {
        for (const auto& [k, v] : e.params)
            if (k == key) {
                if (const auto* s = std::get_if<std::string>(&v)) return *s;
                return std::get<bool>(v) ? "true" : "false";
            }
        return {};
    }

    std::vector<Entry> events;
    int sends = 0;
};

}  // namespace sdk
