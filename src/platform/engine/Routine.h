#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/engine/BlockPool.h"

namespace citadel {

class Component;
struct RoutineState;

using RoutineId = uint64_t;

// A timed behaviour written as a coroutine: `Routine Building() { co_await Seconds(1.0f); ... }`, started with
// `Component::StartRoutine`. A `Routine` may also be awaited by another routine, which then continues when it
// ends. Take parameters by value and never make a capturing lambda a routine: the frame outlives the caller.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;         // the started routine this frame runs under
        std::coroutine_handle<> continuation;  // the awaiting routine, resumed when this one ends

        // Frames come from the block pool: towers, shots and effects start routines many times a second.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Release(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it at once, inside the awaiting one's started routine.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return {handle}; }

    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle handle) : handle(handle) {}
    Handle handle;
};

// What a suspended routine waits for; the scheduler resumes it when the condition holds.
enum class _RoutineWait : int32_t { Frame, GameTime, RealTime, FixedStep, Predicate };

// A condition a routine waits on: a function and the awaiter it reads, which lives in the waiting frame for as
// long as the wait lasts. Kept as two pointers, so that waiting on a condition allocates nothing.
struct RoutinePredicate {
    bool (*check)(void* awaiter) = nullptr;
    void* awaiter = nullptr;
    explicit operator bool() const { return check != nullptr; }
    bool operator()() const { return check(awaiter); }
};

// One started routine: the chain of frames it runs and what the innermost one waits for.
struct RoutineState {
    RoutineId id = 0;
    Component* owner = nullptr;
    Routine::Handle top;
    Routine::Handle current;
    _RoutineWait wait = _RoutineWait::Frame;
    double until = 0.0;          // GameTime / RealTime deadline
    uint64_t waitedAt = 0;       // frame or fixed-step count when the wait began
    RoutinePredicate predicate;  // Predicate: resume once it returns true
    bool running = false;
    bool done = false;
    bool failed = false;
    bool stopRequested = false;

    // Waits for the next fixed step begun since the engine last counted them, at the start of a step: a step with
    // none to count has no routine to resume, and its pass over every routine is skipped.
    static inline uint64_t fixedStepWaitsBegun = 0;

    void Resume();
    // Ends the routine for good; when it is running (it stopped itself or its owner), the frame is destroyed as
    // soon as it next suspends.
    void Stop();
    ~RoutineState();

private:
    void Finish();
};

// Awaitables. Game-time waits stop while the game is paused (time scale 0); real-time waits do not.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};
struct Seconds {
    explicit Seconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};
struct RealSeconds {
    explicit RealSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};
void WaitForPredicate(Routine::Handle handle, RoutinePredicate predicate);

// Continues once `predicate` returns true; checked now and then once per frame after `Update`.
template <class Predicate>
struct Until {
    explicit Until(Predicate predicate) : predicate(std::move(predicate)) {}
    Predicate predicate;
    bool await_ready() { return predicate(); }
    void await_suspend(Routine::Handle handle) {
        WaitForPredicate(handle, {[](void* self) { return static_cast<Until*>(self)->predicate(); }, this});
    }
    void await_resume() const noexcept {}
};
// Continues once `predicate` returns false.
template <class Predicate>
struct While {
    explicit While(Predicate predicate) : predicate(std::move(predicate)) {}
    Predicate predicate;
    bool await_ready() { return !predicate(); }
    void await_suspend(Routine::Handle handle) {
        WaitForPredicate(handle, {[](void* self) { return !static_cast<While*>(self)->predicate(); }, this});
    }
    void await_resume() const noexcept {}
};

}  // namespace citadel
