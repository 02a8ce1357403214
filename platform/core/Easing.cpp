/*
 * Maps a clamped progress to an eased value by switching on the curve. Most families define only
 * their "in" shape and derive the others through Out and InOut, while bounce and elastic start
 * from the "out" shape and mirror it back. EaseFromName turns text into the enum value that
 * Evaluate takes.
 */
#include "platform/core/Easing.h"

#include "platform/core/Math.h"

#include <array>
#include <cmath>

namespace zk {
namespace {

// Sets how far the back curves overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float BACK = 1.70158f;

// Four parabolas that meet at 1, with low points of 0.75, 0.9375 and 0.984375 between the later
// hits. Each branch shifts t so that its own low point lies at zero.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The ends are returned exactly because the formula would still give about 1.0005 at t = 1.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    constexpr float period = 0.3f;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * Mathf::PI) / period) + 1;
}

// Mirrors an "in" curve into the matching "out" and "in-out" curves.
template <typename In>
float Out(In in, float t) {
    // Turns the curve half a turn about its centre: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
    return 1 - in(1 - t);
}
template <typename In>
float InOut(In in, float t) {
    // Each half is the "in" curve at double speed and half height, so they join at 0.5 when in(1)
    // is 1. InOutQuad at 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InSine(float t) { return 1 - std::cos(t * Mathf::PI / 2); }
float InCirc(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
// Zero is a special case because the power would start at about 0.001 instead.
float InExpo(float t) { return t <= 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1)); }
float InBack(float t) { return t * t * ((BACK + 1) * t - BACK); }
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float InElastic(float t) { return 1 - OutElastic(1 - t); }

}  // namespace

float Evaluate(Ease ease, float t) {
    // Progress beyond the ends holds the end value, and Spring needs this because a negative 1 - t
    // raised to 2.2 is NaN.
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return InQuad(t);
        case Ease::OutQuad: return Out(InQuad, t);
        case Ease::InOutQuad: return InOut(InQuad, t);
        case Ease::InCubic: return InCubic(t);
        case Ease::OutCubic: return Out(InCubic, t);
        case Ease::InOutCubic: return InOut(InCubic, t);
        case Ease::InSine: return InSine(t);
        case Ease::OutSine: return Out(InSine, t);
        case Ease::InOutSine: return InOut(InSine, t);
        case Ease::InCirc: return InCirc(t);
        case Ease::OutCirc: return Out(InCirc, t);
        case Ease::InOutCirc: return InOut(InCirc, t);
        case Ease::InExpo: return InExpo(t);
        case Ease::OutExpo: return Out(InExpo, t);
        case Ease::InOutExpo: return InOut(InExpo, t);
        case Ease::InBack: return InBack(t);
        case Ease::OutBack: return Out(InBack, t);
        case Ease::InOutBack: return InOut(InBack, t);
        case Ease::Spring:
            // Overshoots and settles: a quick rise with a decaying wobble around the end value.
            return (std::sin(t * Mathf::PI * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(InBounce, t);
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOut(InElastic, t);
    }
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The index becomes the enum value, so this order must match Ease exactly: "Spring" is at 19
    // in both. A curve added or moved there needs the same change here. Matching is
    // case-sensitive.
    static constexpr std::array<std::string_view, 26> names{
        "Linear",    "InQuad", "OutQuad",  "InOutQuad", "InCubic",     "OutCubic",  "InOutCubic", "InSine",      "OutSine",
        "InOutSine", "InCirc", "OutCirc",  "InOutCirc", "InExpo",      "OutExpo",   "InOutExpo",  "InBack",      "OutBack",
        "InOutBack", "Spring", "InBounce", "OutBounce", "InOutBounce", "InElastic", "OutElastic", "InOutElastic"};
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace zk
