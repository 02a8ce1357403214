#pragma once
#include "platform/core/Component.h"

namespace zk {

class HingeJoint;

/// A flipper on a hinge joint: pressing springs it to `pressedPosition`, releasing back to `restPosition`.
class Paddle : public Component {
public:
    /// Spring targets in degrees; the hinge's limits bound the swing.
    float restPosition = -15.0f;
    float pressedPosition = 70.0f;
    float flipperStrength = 40000.0f;
    float flipperDamper = 20.0f;
    int32_t mouseKeyCode = 0;
    HingeJoint* hinge = nullptr;

    void Awake() override;
    void PaddlePress();
    void PaddleRelease();
    bool pressed() const { return pressed_; }

private:
    void Drive(float target);
    bool pressed_ = false;
};

}  // namespace zk
