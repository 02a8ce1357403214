#pragma once
#include <optional>
#include <string_view>

namespace zk {

/// The easing curves tweens use; each maps progress 0..1 to an eased 0..1 (back, elastic and spring overshoot).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InCirc,
    OutCirc,
    InOutCirc,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    Spring,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

float Evaluate(Ease ease, float t);
/// The curve named as in the enumeration ("InOutSine"); nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace zk
