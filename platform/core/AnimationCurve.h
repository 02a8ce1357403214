#pragma once
#include <cstddef>
#include <vector>

namespace zk {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// A value keyed by time, with cubic Hermite segments between the keys.
class AnimationCurve {
public:
    /// What the curve answers outside its first and last keys.
    enum class Wrap { Clamp, Loop, PingPong };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys, Wrap wrap = Wrap::Clamp);

    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// Keys with tangents that pass smoothly through every key (Catmull-Rom style, flat at the ends).
    static AnimationCurve Smooth(std::vector<Keyframe> keys, Wrap wrap = Wrap::Clamp);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    Wrap wrap() const { return wrap_; }
    bool empty() const { return keys_.empty(); }
    /// Room for `count` keys, so a later assignment of a curve that long copies into it without allocating.
    void Reserve(std::size_t count) { keys_.reserve(count); }

private:
    std::vector<Keyframe> keys_;
    Wrap wrap_ = Wrap::Clamp;
};

}  // namespace zk
