#pragma once
// Listener list of a widget (button clicks, toggle changes). Unlike engine::Event it is
// owned by one widget and listeners are plain callables; RemoveAllListeners clears them.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    void AddListener(std::function<void(Args...)> fn) {
        auto next = listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
        next->push_back(std::move(fn));
        listeners_ = std::move(next);
    }
    void RemoveAllListeners() { listeners_.reset(); }
    std::size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }
    /// Calls the listeners as they were when it began (one of them may change the list):
    /// copy-on-write, so a press costs a reference count, not a copy of the list.
    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = listeners_;
        if (!snapshot) return;
        for (auto& fn : *snapshot) fn(args...);
    }

private:
    using List = std::vector<std::function<void(Args...)>>;
    std::shared_ptr<const List> listeners_;
};

}  // namespace engine
