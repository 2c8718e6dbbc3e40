#pragma once
// Ordered multicast event of (owner, method) handlers.
//
// Subscribing appends (duplicates allowed), unsubscribing removes the last equal
// pair, raising calls the list as it was when the raise began. The list is
// copy-on-write so a raise costs one reference-count bump, and handlers may
// subscribe or unsubscribe while a raise is in progress without invalidating it.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

/// Identity of a handler: the owner object and the method (or free function).
struct HandlerKey {
    const void* owner = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> method{};

    bool operator==(const HandlerKey& o) const { return owner == o.owner && type == o.type && method == o.method; }

    template <class M>
    static HandlerKey Make(const void* owner, M m) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "method pointer too large");
        HandlerKey k;
        k.owner = owner;
        k.type = typeid(M);
        std::memcpy(k.method.data(), &m, sizeof(M));
        return k;
    }
};

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    /// Appends owner->method; the same pair twice is called twice.
    template <class T, class R, class... P>
    void Subscribe(T* owner, R (T::*method)(P...)) {
        Append(HandlerKey::Make(owner, method), [owner, method](Args... a) { (owner->*method)(a...); });
    }
    /// Appends a free (or static) function.
    void Subscribe(void (*fn)(Args...)) {
        Append(HandlerKey::Make(nullptr, fn), [fn](Args... a) { fn(a...); });
    }
    /// Appends a callable identified by an explicit owner and tag (lambdas, tests).
    void Subscribe(const void* owner, int tag, Fn fn) { Append(HandlerKey::Make(owner, tag), std::move(fn)); }

    /// Removes the last equal pair; nothing when absent.
    template <class T, class R, class... P>
    void Unsubscribe(T* owner, R (T::*method)(P...)) {
        Remove(HandlerKey::Make(owner, method));
    }
    void Unsubscribe(void (*fn)(Args...)) { Remove(HandlerKey::Make(nullptr, fn)); }
    void Unsubscribe(const void* owner, int tag) { Remove(HandlerKey::Make(owner, tag)); }

    /// Calls each handler once, in order, over the list as it was at the start.
    void Raise(Args... args) const {
        if (!list_) return;
        std::shared_ptr<const List> snapshot = list_;
        for (const Entry& e : *snapshot) e.fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    void Clear() { list_.reset(); }
    /// The owner of each handler, in calling order (null for free functions).
    std::vector<const void*> Owners() const {
        std::vector<const void*> out;
        if (list_)
            for (const Entry& e : *list_) out.push_back(e.key.owner);
        return out;
    }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        HandlerKey key;
        Fn fn;
    };
    using List = std::vector<Entry>;

    List& Writable() {
        if (!list_) {
            list_ = std::make_shared<List>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<List>(*list_);
        }
        return *list_;
    }
    void Append(HandlerKey key, Fn fn) { Writable().push_back(Entry{key, std::move(fn)}); }
    void Remove(const HandlerKey& key) {
        if (!list_) return;
        for (std::size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i].key == key) {
                List& l = Writable();
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::shared_ptr<List> list_;
};

}  // namespace engine
