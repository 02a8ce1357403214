/*
 * Sleeps until just short of each deadline, yields through the rest, and sums how far the
 * intervals stray from the period for the getters.
 */
#include "platform/core/FramePacer.h"

#include <cmath>
#include <thread>

namespace zk {

namespace {
// sleep_until wakes late by up to a scheduler tick; the last stretch is waited out by yielding.
constexpr auto SPIN_WINDOW = std::chrono::microseconds(700);
}  // namespace

FramePacer::Clock::time_point FramePacer::WaitForNextFrame(int framesPerSecond) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    if (framesPerSecond != rate_) {
        // A new rate starts a new measurement.
        rate_ = framesPerSecond;
        periodSec_ = 1.0 / framesPerSecond;
        intervals_ = 0;
        jitterSumSec_ = 0;
        lateFrames_ = 0;
        // The first frame at a rate does not wait; the next call adds one period to this deadline.
        last_ = first_ = deadline_ = Clock::now();
        return first_;
    }
    deadline_ += period;
    auto now = Clock::now();
    // With a 20 ms period, a frame 15 ms late keeps the schedule and has 5 ms to the next
    // deadline; one 25 ms late moves the deadline to now.
    if (now - deadline_ > period) {
        ++lateFrames_;
        deadline_ = now;
    } else {
        if (deadline_ - now > SPIN_WINDOW) std::this_thread::sleep_until(deadline_ - SPIN_WINDOW);
        while ((now = Clock::now()) < deadline_) std::this_thread::yield();
    }
    // Handled after the wait, so the interval ending here is left out.
    if (restart_) {
        restart_ = false;
        intervals_ = 0;
        jitterSumSec_ = 0;
        lateFrames_ = 0;
        last_ = first_ = now;
        return now;
    }
    jitterSumSec_ += std::abs(std::chrono::duration<double>(now - last_).count() - periodSec_);
    ++intervals_;
    last_ = now;
    return now;
}

double FramePacer::framesPerSecond() const {
    const double spanSec = std::chrono::duration<double>(last_ - first_).count();
    // Intervals are counted, not frames: 61 starts across one second give 60.
    return spanSec > 0 ? static_cast<double>(intervals_) / spanSec : 0.0;
}

double FramePacer::errorPercent() const {
    return rate_ > 0 && intervals_ > 0 ? 100.0 * std::abs(framesPerSecond() - rate_) / rate_ : 0.0;
}

double FramePacer::jitterMs() const { return intervals_ > 0 ? 1000.0 * jitterSumSec_ / static_cast<double>(intervals_) : 0.0; }

}  // namespace zk
