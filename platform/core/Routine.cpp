/*
 * Drives timed routines and recycles the memory of their coroutine frames. Awaiting a wait records
 * its kind, frame and deadline or condition in the promise; Poll later tests that record and
 * resumes the body when it is met. Awaiting another routine links it as a child, and polling then
 * goes down to the innermost one. Finished frames go to free lists by size class, from which new
 * routines are served.
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <exception>

namespace zk {

namespace {

// Frames are rounded up to 64-byte classes; larger ones than the last class use the heap directly.
// Routines run on the main thread only, so the lists need no lock.
constexpr std::size_t FRAME_CLASS_BYTES = 64;
constexpr std::size_t FRAME_CLASSES = 32;

// The link lives inside the spare block itself, so the lists need no memory of their own.
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* freeFrames[FRAME_CLASSES] = {};
std::size_t freeCounts[FRAME_CLASSES] = {};

// Sizes 1 to 64 give class 0, 65 gives 1, 2048 gives 31; 2049 gives 32, which is past the last
// class.
std::size_t FrameClass(std::size_t size) { return (size + FRAME_CLASS_BYTES - 1) / FRAME_CLASS_BYTES - 1; }

void PushFreeFrame(void* frame, std::size_t c) {
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = freeFrames[c];
    freeFrames[c] = free;
    ++freeCounts[c];
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= FRAME_CLASSES) return ::operator new(size);
    if (FreeFrame* frame = freeFrames[c]) {
        freeFrames[c] = frame->next;
        --freeCounts[c];
        return frame;
    }
    // Allocates the full class size, not the size asked for, because the block may later serve a
    // larger frame of its class.
    return ::operator new((c + 1) * FRAME_CLASS_BYTES);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = FrameClass(size);
    if (c >= FRAME_CLASSES) {
        ::operator delete(frame);
        return;
    }
    PushFreeFrame(frame, c);
}

// Tops up to the count, so a repeated call adds only what is lacking. Each unit of perSize costs
// up to 33792 bytes over the 32 classes.
void Routine::ReserveFrames(std::size_t perSize) {
    for (std::size_t c = 0; c < FRAME_CLASSES; ++c)
        while (freeCounts[c] < perSize) PushFreeFrame(::operator new((c + 1) * FRAME_CLASS_BYTES), c);
}

void Routine::promise_type::unhandled_exception() {
    // Game code does not throw; a throwing routine is a bug that must not be swallowed silently.
    Log::Error("A timed routine threw an exception; stopping the game.");
    std::terminate();
}

// Meant for a fresh routine: it resumes without testing any wait, so calling it on a waiting one
// would push it on early.
void Routine::Begin() {
    if (handle_ && !handle_.done()) handle_.resume();
}

bool Routine::Poll(Stage stage) { return !handle_ || PollHandle(handle_, stage); }

bool Routine::PollHandle(Handle h, Stage stage) {
    if (h.done()) return true;
    promise_type& p = h.promise();
    if (p.child) {
        if (!PollHandle(p.child, stage)) return false;
        // Cleared before resuming, because the body may at once await another routine and set a
        // new child.
        p.child = {};
        h.resume();
        return h.done();
    }
    if (!Ready(p, stage)) return false;
    // The old wait is wiped first; the resumed body records its next one here, and wiping
    // afterwards would lose it.
    p.waitKind = WaitKind::None;
    p.waitPredicate = nullptr;
    h.resume();
    return h.done();
}

bool Routine::Ready(promise_type& p, Stage stage) {
    // A wait begun in frame 10 resumes in frame 11 at the earliest, even for zero seconds.
    // EndOfFrame does not ask for this.
    const bool laterFrame = Time::frameCount() > p.waitFrame;
    switch (p.waitKind) {
        case WaitKind::None: return stage == Stage::Update;
        case WaitKind::Frame: return stage == Stage::Update && laterFrame;
        // The small tolerance keeps rounding in the clock from costing an extra frame.
        case WaitKind::Seconds: return stage == Stage::Update && laterFrame && Time::time() >= p.waitDeadline - 1e-6;
        case WaitKind::RealSeconds: return stage == Stage::Update && laterFrame && Time::unscaledTime() >= p.waitDeadline - 1e-6;
        case WaitKind::EndOfFrame: return stage == Stage::EndOfFrame;
        case WaitKind::Until: return stage == Stage::Update && laterFrame && p.waitPredicate && p.waitPredicate();
        case WaitKind::While: return stage == Stage::Update && laterFrame && !(p.waitPredicate && p.waitPredicate());
    }
    return false;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    child.resume();
    // A child that ended in its first run returns false, so the parent carries on without
    // suspending.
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
