#pragma once
// The phone's vibrator. Off Android there is none: NullVibrator does nothing.
#include <vector>

namespace sdk {

class IVibrator {
public:
    virtual ~IVibrator() = default;
    /// Vibrates for the given time; never throws.
    virtual void Vibrate(long long milliseconds) = 0;
};

class NullVibrator : public IVibrator {
public:
    void Vibrate(long long /*milliseconds*/) override {}
};

/// Remembers each request, for tests.
class RecordingVibrator : public IVibrator {
public:
    void Vibrate(long long milliseconds) override { calls.push_back(milliseconds); }
    std::vector<long long> calls;
};

}  // namespace sdk
