/*
 * Turns a state's running time into a clip time, and a channel's keys into a value at such a time.
 */
#include "platform/animation/AnimationClip.h"

#include <cmath>

namespace zk {

float AnimationClip::SampleTime(float stateTimeSec) const {
    if (lengthSec <= 0) return 0;
    // With a length of 2, a time of 5 reads at 1, and exactly 2 wraps to 0.
    if (loop) return std::fmod(std::max(stateTimeSec, 0.0f), lengthSec);
    return std::clamp(stateTimeSec, 0.0f, lengthSec);
}

Vec3 SampleKeys(const std::vector<Vec3Key>& keys, float timeSec, const Vec3& rest) {
    if (keys.empty()) return rest;
    if (timeSec <= keys.front().timeSec) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec3Key& to = keys[i];
        if (timeSec > to.timeSec) continue;
        const Vec3Key& from = keys[i - 1];
        const float span = to.timeSec - from.timeSec;
        // Keys at 1 s and 3 s read at 1.5 s give 0.25 before easing.
        const float t = span > 0 ? Evaluate(to.ease, (timeSec - from.timeSec) / span) : 1.0f;
        return from.value + (to.value - from.value) * t;
    }
    return keys.back().value;
}

}  // namespace zk
