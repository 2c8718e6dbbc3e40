#pragma once
// Non-owning handle to a scene object that reads empty once the object is destroyed.
#include <memory>

namespace engine {

/// Shared liveness flag of one object; handles keep it, the object clears it.
struct Liveness {
    bool alive = true;
};

/// Base of everything a handle can point at (game objects, components).
class Object {
public:
    Object() : life_(std::make_shared<Liveness>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<Liveness>& Life() const { return life_; }
    bool IsAlive() const { return life_->alive; }

protected:
    void MarkDead() { life_->alive = false; }
    /// An object taken back for reuse: handles to its earlier life read empty, as after a
    /// destroy, and new handles see the new one. Without any handle there is nothing to end.
    void Renew() {
        if (life_.use_count() == 1) return;
        life_->alive = false;
        life_ = std::make_shared<Liveness>();
    }

private:
    std::shared_ptr<Liveness> life_;
};

/// Handle to an Object-derived T; empty after the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->Life() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.Get()), life_(o.Get() ? o.Get()->Life() : nullptr) {}

    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace engine
