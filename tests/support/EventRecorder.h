/*
 * Subscribes a logging callback to each watched event and undoes every subscription on
 * destruction, so a watched event must outlive the recorder.
 */
#pragma once
// Records which events were raised, in order, for asserting on hub traffic.
#include <string>
#include <vector>

#include "engine/Event.h"

namespace testing_support {

class EventRecorder {
public:
    ~EventRecorder() {
        for (auto& detach : detach_) detach();
    }
    template <class... A>
    void Watch(engine::Event<A...>& e, std::string name) {
        // The current count serves as a unique tag (0, 1, 2), so several watches under the same
        // owner can be detached separately.
        const int tag = static_cast<int>(detach_.size());
        e.Subscribe(this, tag, [this, name](A...) { log.push_back(name); });
        detach_.push_back([&e, this, tag] { e.Unsubscribe(this, tag); });
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : log) n += s == name;
        return n;
    }
    std::vector<std::string> log;

private:
    std::vector<std::function<void()>> detach_;
};

}  // namespace testing_support
