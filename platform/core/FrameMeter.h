#pragma once
#include <array>
#include <cstdint>

namespace zk {

/// Collects how long each frame's work took, for its worst and median, without allocating: the median
/// comes from a histogram of 10 µs bins (frames past its end count in the last bin).
class FrameMeter {
public:
    void Record(double workMs);

    uint64_t frames() const { return frames_; }
    double worstMs() const { return worstMs_; }
    /// The median to the nearest bin; 0 before any frame.
    double medianMs() const;
    double meanMs() const { return frames_ > 0 ? sumMs_ / static_cast<double>(frames_) : 0.0; }

private:
    static constexpr double BIN_MS = 0.01;
    std::array<uint32_t, 10000> bins_{};
    uint64_t frames_ = 0;
    double worstMs_ = 0;
    double sumMs_ = 0;
};

}  // namespace zk
