/*
 * Swings a flipper by changing the target angle of its hinge spring and leaving the motion to
 * physics. Repeated presses sound only once until a release, and without a hinge only the pressed
 * state and sound remain.
 */
#include "pinball/table/Paddle.h"

#include "platform/physics/HingeJoint.h"
#include "shell/AudioManager.h"

namespace zk {

void Paddle::Awake() {
    if (!hinge) hinge = GetComponent<HingeJoint>();
    if (hinge) hinge->SetUseSpring(true);
    PaddleRelease();
}

void Paddle::PaddlePress() {
    if (!pressed_ && AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_paddle, 0.6f);
    pressed_ = true;
    Drive(pressedPosition);
}

void Paddle::PaddleRelease() {
    pressed_ = false;
    Drive(restPosition);
}

void Paddle::Drive(float target) {
    if (!hinge) return;
    hinge->SetSpring(JointSpring{flipperStrength, flipperDamper, target});
    hinge->SetUseLimits(true);
}

}  // namespace zk
