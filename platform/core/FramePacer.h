#pragma once
#include <chrono>
#include <cstdint>

namespace zk {

/// Paces a window's frames to a fixed rate against deadlines one period apart, so the rate holds however
/// long a sleep overshoots, and measures how well it held.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// Waits until the next frame is due at `framesPerSecond` and returns when it starts. A frame less
    /// than a period late is caught up by the next ones; a later one (a hitch) restarts the deadlines
    /// from now, since a display would have dropped that frame.
    Clock::time_point WaitForNextFrame(int framesPerSecond);

    /// Starts the figures below again from the next frame (once a scene is warm), keeping the deadlines.
    void RestartMeasurement() { restart_ = true; }

    /// Frame starts per second over every paced frame measured.
    double framesPerSecond() const;
    /// How far the measured rate is from the asked one, in percent of the asked one.
    double errorPercent() const;
    /// The mean distance of a frame's interval from the period, in milliseconds.
    double jitterMs() const;
    /// Frames that started more than a period after their deadline.
    uint64_t lateFrames() const { return lateFrames_; }

private:
    Clock::time_point deadline_{};
    Clock::time_point first_{}, last_{};
    double periodSec_ = 0;
    double jitterSumSec_ = 0;
    uint64_t intervals_ = 0;
    uint64_t lateFrames_ = 0;
    int rate_ = 0;
    bool restart_ = false;
};

}  // namespace zk
