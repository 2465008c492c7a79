/*
 * Runs a started routine as a chain of coroutine frames that share one RoutineState. Awaiting a
 * child makes it the state's current frame and passes control into it; its final suspend passes
 * control back to the parent. A timed awaitable instead records its condition in the state and
 * suspends, which returns control to Resume. When the chain ends, fails or is stopped, Finish
 * destroys it from the top frame.
 */
#include "platform/engine/Routine.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

namespace citadel {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // No exception crosses a frame: the routine ends, the game goes on.
    try {
        // Rethrows the exception being handled so that the handlers below can tell its type.
        throw;
    } catch (const std::exception& error) {
        spdlog::error("A routine of {} failed: {}", state && state->owner ? state->owner->TypeName() : "?",
                      error.what());
    } catch (...) {
        spdlog::error("A routine of {} failed", state && state->owner ? state->owner->TypeName() : "?");
    }
    if (state) state->failed = true;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    RoutineState* state = promise.state;
    // After a failure or a stop request the parent is not resumed: the state is marked done, and
    // Resume then ends the whole chain, not just this child.
    if (state && promise.continuation && !state->failed && !state->stopRequested) {
        state->current = Handle::from_address(promise.continuation.address());
        return promise.continuation;
    }
    if (state) state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    RoutineState* state = parent.promise().state;
    child.promise().state = state;
    child.promise().continuation = parent;
    if (state) state->current = child;
    return child;
}

void RoutineState::Resume() {
    if (done || !current) return;
    running = true;
    current.resume();
    running = false;
    // Only once resume() has returned is the chain suspended, and only a suspended frame may be
    // destroyed.
    if (stopRequested || done) Finish();
}

void RoutineState::Stop() {
    if (running) {
        stopRequested = true;
        return;
    }
    Finish();
}

void RoutineState::Finish() {
    done = true;
    current = {};
    // Destroying the top frame also destroys the awaited Routine objects it holds, and with them
    // their frames. The handle is emptied first, so a second Finish or the destructor finds
    // nothing left to destroy.
    if (top) std::exchange(top, {}).destroy();
}

RoutineState::~RoutineState() {
    if (top) top.destroy();
}

namespace {
void WaitFor(Routine::Handle handle, _RoutineWait wait, double until) {
    RoutineState* state = handle.promise().state;
    if (!state) return;
    state->wait = wait;
    state->until = until;
    // Drops the condition of an earlier wait, whose awaiter may be gone by now.
    state->predicate = {};
    state->waitedAt = wait == _RoutineWait::FixedStep ? Time::FixedStepCount() : Time::FrameCount();
    if (wait == _RoutineWait::FixedStep) ++RoutineState::fixedStepWaitsBegun;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle handle) const noexcept { WaitFor(handle, _RoutineWait::Frame, 0.0); }

void Seconds::await_suspend(Routine::Handle handle) const noexcept {
    WaitFor(handle, _RoutineWait::GameTime, Time::GameTime() + seconds);
}

void RealSeconds::await_suspend(Routine::Handle handle) const noexcept {
    WaitFor(handle, _RoutineWait::RealTime, Time::RealTime() + seconds);
}

void FixedStep::await_suspend(Routine::Handle handle) const noexcept { WaitFor(handle, _RoutineWait::FixedStep, 0.0); }

void WaitForPredicate(Routine::Handle handle, RoutinePredicate predicate) {
    WaitFor(handle, _RoutineWait::Predicate, 0.0);
    // Must follow WaitFor, which clears the predicate.
    if (RoutineState* state = handle.promise().state) state->predicate = predicate;
}

}  // namespace citadel
