/*
 * Counts each frame's time in a fixed histogram and walks the counts up to the middle frame for
 * the median.
 */
#include "platform/core/FrameMeter.h"

#include <algorithm>

namespace zk {

void FrameMeter::Record(double workMs) {
    const double ms = std::max(0.0, workMs);
    const auto bin = std::min(bins_.size() - 1, static_cast<size_t>(ms / BIN_MS));
    ++bins_[bin];
    ++frames_;
    worstMs_ = std::max(worstMs_, ms);
    sumMs_ += ms;
}

double FrameMeter::medianMs() const {
    if (frames_ == 0) return 0.0;
    // Rounds up: of 5 frames the third is the middle, of 4 the second.
    const uint64_t half = (frames_ + 1) / 2;
    uint64_t seen = 0;
    for (size_t i = 0; i < bins_.size(); ++i) {
        seen += bins_[i];
        if (seen >= half) return (static_cast<double>(i) + 0.5) * BIN_MS;
    }
    return worstMs_;
}

}  // namespace zk
