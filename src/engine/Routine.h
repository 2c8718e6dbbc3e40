#pragma once
// Routines: C++20 coroutines stepped by the scene's loop.
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds{0.1f};        // scaled game time
//       co_await engine::WaitForSecondsRealtime{0.1f}; // unscaled time
//       co_await engine::NextFrame{};
//       co_await engine::WaitUntil{[this] { return ready; }};
//       co_await OtherRoutine();                       // runs it to its end first
//   }
//
// Take parameters by value: a routine outlives the call that started it.
//
// Frames come from engine::BlockPool, so starting a routine in a steady frame reuses the
// block of an earlier one instead of asking the heap.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/BlockPool.h"
#include "engine/Coroutine.h"
#include "engine/Time.h"

namespace engine {

using RoutineId = std::uint64_t;

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    enum class WaitKind { None, Frame, GameTime, RealTime, Until, Child };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0;  // the clock value at which a timed wait ends
        std::function<bool()> condition;
        bool conditionNegated = false;  // WaitWhile: ready once the condition fails
        coro::coroutine_handle<promise_type> child;
        // The clocks a timed wait starts from; set by the scheduler before the first resume.
        const Time* clock = nullptr;

        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        coro::suspend_always await_transform(NextFrame) {
            kind = WaitKind::Frame;
            return {};
        }
        coro::suspend_always await_transform(WaitForSeconds w) {
            kind = WaitKind::GameTime;
            until = (clock ? clock->time : 0.0) + w.seconds;
            return {};
        }
        coro::suspend_always await_transform(WaitForSecondsRealtime w) {
            kind = WaitKind::RealTime;
            until = (clock ? clock->unscaledTime : 0.0) + w.seconds;
            return {};
        }
        coro::suspend_always await_transform(WaitUntil w) {
            kind = WaitKind::Until;
            condition = std::move(w.condition);
            conditionNegated = false;
            return {};
        }
        coro::suspend_always await_transform(WaitWhile w) {
            // Kept as it is and negated when tested: wrapping it would allocate.
            kind = WaitKind::Until;
            condition = std::move(w.condition);
            conditionNegated = true;
            return {};
        }
        /// An Until wait is over (no condition counts as over).
        bool ConditionMet() const { return !condition || condition() != conditionNegated; }
        coro::suspend_always await_transform(Routine&& r) {
            kind = WaitKind::Child;
            child = r.Release();
            return {};
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

    /// Destroys a frame and every child it awaits.
    static void DestroyChain(Handle h) {
        while (h) {
            Handle c = h.promise().child;
            h.destroy();
            h = c;
        }
    }

private:
    void Destroy() {
        if (h_) DestroyChain(h_);
        h_ = {};
    }
    Handle h_;
};

}  // namespace engine
