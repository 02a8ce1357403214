#pragma once
#include "platform/core/Component.h"
#include "platform/core/Easing.h"

#include <cstdint>

namespace zk {

/// Bobs an on-screen arrow hint back and forth for ever, from the first time it is enabled.
class PlatformArrowAnimator : public Component {
public:
    /// Called once at creation; the arrow's rect exists. Takes the two ends of the bobbing.
    void Awake() override;
    void OnEnable() override;

    Vec2 direction{0.0f, 1.0f};
    /// Amplitude, in user-interface units.
    float animationDistance = 12.0f;
    /// Seconds for one way.
    float timing = 0.5f;
    float delayTiming = 0.0f;
    Ease easing = Ease::InOutSine;
    Vec2 startPos{0.0f};
    Vec2 targetPos{0.0f};
    /// Id of the running tween; −1 when none has been started.
    int64_t animId = -1;
};

}  // namespace zk
