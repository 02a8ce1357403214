#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <exception>

namespace zk {

void Routine::promise_type::unhandled_exception() {
    // Game code does not throw; a throwing routine is a bug that must not be swallowed silently.
    Log::Error("A timed routine threw an exception; stopping the game.");
    std::terminate();
}

void Routine::Begin() {
    if (handle_ && !handle_.done()) handle_.resume();
}

bool Routine::Poll(Stage stage) { return !handle_ || PollHandle(handle_, stage); }

bool Routine::PollHandle(Handle h, Stage stage) {
    if (h.done()) return true;
    promise_type& p = h.promise();
    if (p.child) {
        if (!PollHandle(p.child, stage)) return false;
        p.child = {};
        h.resume();
        return h.done();
    }
    if (!Ready(p, stage)) return false;
    p.waitKind = WaitKind::None;
    p.waitPredicate = nullptr;
    h.resume();
    return h.done();
}

bool Routine::Ready(promise_type& p, Stage stage) {
    const bool laterFrame = Time::frameCount() > p.waitFrame;
    switch (p.waitKind) {
        case WaitKind::None: return stage == Stage::Update;
        case WaitKind::Frame: return stage == Stage::Update && laterFrame;
        case WaitKind::Seconds: return stage == Stage::Update && laterFrame && Time::time() >= p.waitDeadline - 1e-6;
        case WaitKind::RealSeconds:
            return stage == Stage::Update && laterFrame && Time::unscaledTime() >= p.waitDeadline - 1e-6;
        case WaitKind::EndOfFrame: return stage == Stage::EndOfFrame;
        case WaitKind::Until: return stage == Stage::Update && laterFrame && p.waitPredicate && p.waitPredicate();
        case WaitKind::While: return stage == Stage::Update && laterFrame && !(p.waitPredicate && p.waitPredicate());
    }
    return false;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    child.resume();
    if (child.done()) return false;
    parent.promise().child = child;
    return true;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.waitKind = kind;
    p.waitFrame = Time::frameCount();
    p.waitPredicate = std::move(predicate);
    if (kind == Routine::WaitKind::Seconds) p.waitDeadline = Time::time() + amount;
    if (kind == Routine::WaitKind::RealSeconds) p.waitDeadline = Time::unscaledTime() + amount;
}

}  // namespace zk
