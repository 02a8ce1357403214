#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace zk {

/// A timed routine: a C++20 coroutine that a component starts and that ends with it.
/// Inside, `co_await` one of the waits below, or another routine to run it to its end.
class Routine {
public:
    enum class WaitKind { None, Frame, Seconds, RealSeconds, EndOfFrame, Until, While };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitDeadline = 0;
        uint64_t waitFrame = 0;
        std::function<bool()> waitPredicate;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        /// Routine frames come from recycled blocks: starting one in a warm game allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    /// Keeps at least `perSize` spare frames of every size class, so the first routine of a kind
    /// started mid-game allocates nothing (the engine asks for this when it starts).
    static void ReserveFrames(std::size_t perSize);
    using Handle = std::coroutine_handle<promise_type>;

    /// Where in the frame routines are resumed.
    enum class Stage { Update, EndOfFrame };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    /// Runs the body up to its first wait.
    void Begin();
    /// Resumes the routine if what it waits for has come at this stage; true once it has finished.
    bool Poll(Stage stage);

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    /// Awaiting a routine runs it at once up to its first wait, then waits for its end.
    ChildAwaiter operator co_await() & { return ChildAwaiter{handle_}; }
    ChildAwaiter operator co_await() && { return ChildAwaiter{handle_}; }

private:
    static bool PollHandle(Handle h, Stage stage);
    static bool Ready(promise_type& p, Stage stage);
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    Routine::WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes on the next frame.
inline detail::WaitAwaiter NextFrame() { return {Routine::WaitKind::Frame, 0, {}}; }
/// Resumes once this many seconds of game time have passed (stands still while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds) { return {Routine::WaitKind::Seconds, seconds, {}}; }
/// Resumes once this many seconds of real time have passed, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) { return {Routine::WaitKind::RealSeconds, seconds, {}}; }
/// Resumes at the end of this frame, after rendering.
inline detail::WaitAwaiter WaitForEndOfFrame() { return {Routine::WaitKind::EndOfFrame, 0, {}}; }
/// Resumes on the first frame (from the next one on) on which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) { return {Routine::WaitKind::Until, 0, std::move(condition)}; }
/// Resumes on the first frame (from the next one on) on which the condition no longer holds.
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) { return {Routine::WaitKind::While, 0, std::move(condition)}; }

/// Names one started routine so it can be stopped; stale handles are harmless.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace zk
