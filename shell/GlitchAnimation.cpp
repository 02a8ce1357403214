#include "shell/GlitchAnimation.h"

#include "economy/BatteryState.h"
#include "platform/core/Device.h"
#include "platform/core/Time.h"

namespace zk {

namespace {
BatteryState CurrentState() {
    const float level = Device::BatteryLevel();
    // A negative level is no real reading and counts as a full battery.
    if (level < 0) return BatteryState::Green;
    if (level > 0.66f) return BatteryState::Green;
    // A level of 0.5 gives Yellow and 0.2 gives Red.
    if (level >= 0.33f) return BatteryState::Yellow;
    return BatteryState::Red;
}

/// Jumps a copy to the other side of the title by its small offset; a mirrored copy over the title made it unreadable.
void Jump(GameObject* object) {
    if (!object) return;
    Vec3 offset = object->transform().localPosition();
    offset.x = -offset.x;
    object->transform().SetLocalPosition(offset);
}
}  // namespace

void GlitchAnimation::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    switch (CurrentState()) {
        case BatteryState::Green: frequency = 0.05f; break;
        case BatteryState::Yellow: frequency = 0.075f; break;
        case BatteryState::Red: frequency = 0.125f; break;
        case BatteryState::Universal: break;
    }
}

void GlitchAnimation::Update() {
    timer += Time::deltaTime();
    if (timer < frequency) return;
    if (stage == 0) {
        Jump(glitch);
        stage = 1;
    } else {
        Jump(subGlitch);
        stage = 0;
    }
    timer = 0.0f;
}

}  // namespace zk
