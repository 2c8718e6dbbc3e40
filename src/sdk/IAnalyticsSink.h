#pragma once
// The analytics service as the game sees it: named events with ordered parameters, and a
// request to send what is buffered. Implementations never throw towards the game.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

/// A parameter value: text, or a flag (the one boolean the game reports is "connection").
using AnalyticsValue = std::variant<std::string, bool>;
/// Parameters in the order they were added.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    /// Queues one event; never throws.
    virtual void ReportEvent(const std::string& name, const AnalyticsParams& params) = 0;
    /// Delivers every queued event now; never throws.
    virtual void SendEventsBuffer() = 0;
};

}  // namespace sdk
