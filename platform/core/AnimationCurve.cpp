/*
 * Evaluates keyed curves by folding the time into the key range, finding the two keys around it
 * and blending their values and tangents. The factories only choose keys and tangents, and the
 * constructor sorts them, which the search in Evaluate relies on.
 */
#include "platform/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace zk {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Wrap wrap) : keys_(std::move(keys)), wrap_(wrap) {
    // Stability keeps keys of equal time in their given order, so the last of them supplies the
    // value from that time on.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to the slope the cubic collapses to a straight line.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Smooth(std::vector<Keyframe> keys, Wrap wrap) {
    AnimationCurve curve(std::move(keys), wrap);
    auto& k = curve.keys_;
    // Works on sorted keys; the end keys keep the tangents they came with. Keys (0,0), (1,3),
    // (2,4) give the middle one slope 4 / 2 = 2.
    for (size_t i = 1; i + 1 < k.size(); ++i) {
        const float dt = k[i + 1].time - k[i - 1].time;
        const float slope = dt > 0 ? (k[i + 1].value - k[i - 1].value) / dt : 0.0f;
        k[i].inTangent = k[i].outTangent = slope;
    }
    return curve;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float length = end - start;
    // Also keeps a zero length out of fmod, which would return NaN.
    if (length <= 0) return keys_.front().value;

    if (wrap_ == Wrap::Loop) {
        time = start + std::fmod(time - start, length);
        // fmod keeps the sign of its input: over 0..2, time -0.5 stays -0.5 and becomes 1.5 here.
        if (time < start) time += length;
    } else if (wrap_ == Wrap::PingPong) {
        float phase = std::fmod(time - start, 2 * length);
        if (phase < 0) phase += 2 * length;
        // The second half of the double period runs backwards: with length 2, phase 3 reads offset
        // 1.
        time = start + (phase <= length ? phase : 2 * length - phase);
    }
    if (time <= start) return keys_.front().value;
    if (time >= end) return keys_.back().value;

    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    // Infinite tangents mark a step, as curve editors store them.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs 0..1, hence the factor span.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace zk
