/*
 * Sorts colour keys by time at construction, so evaluation can clamp at both ends and scan for the
 * surrounding pair.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace zk {

Gradient::Gradient(std::vector<GradientKey> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order.
    std::stable_sort(keys_.begin(), keys_.end(), [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::White();
    if (t <= keys_.front().time) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    for (size_t i = 1; i < keys_.size(); ++i)
        if (t <= keys_[i].time) {
            const GradientKey& a = keys_[i - 1];
            const GradientKey& b = keys_[i];
            const float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t = 0.3 give weight 0.25.
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    // A NaN t fails every comparison above and lands here.
    return keys_.back().color;
}

}  // namespace zk
