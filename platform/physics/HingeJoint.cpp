/*
 * Keeps a hinge's settings, tells the physics world when they change and asks it for the current
 * angle and speed. Changing the axis, anchor or connected body requests a rebuild; spring, limit
 * and motor changes are sent without one. Enabling adds the joint to the world and disabling
 * removes it.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

HingeJoint::~HingeJoint() {
    if (physicsSlot_ != UINT32_MAX)
        if (PhysicsWorld* w = PhysicsSystem::currentWorld()) w->RemoveJoint(*this);
}

void HingeJoint::SetAxis(const Vec3& localAxis) {
    axis_ = localAxis;
    Changed(true);
}

void HingeJoint::SetAnchor(const Vec3& localPos) {
    anchor_ = localPos;
    Changed(true);
}

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Changed(true);
}

void HingeJoint::SetUseSpring(bool use) {
    useSpring_ = use;
    Changed(false);
}

void HingeJoint::SetSpring(const JointSpring& spring) {
    spring_ = spring;
    Changed(false);
}

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    Changed(false);
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    Changed(false);
}

void HingeJoint::SetUseMotor(bool use) {
    useMotor_ = use;
    Changed(false);
}

void HingeJoint::SetMotor(const JointMotor& motor) {
    motor_ = motor;
    Changed(false);
}

// Also 0 when there is no physics world, so 0 alone does not prove the hinge is at its starting
// pose.
float HingeJoint::angle() const {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    return w ? w->JointAngle(*this) : 0.0f;
}

float HingeJoint::velocity() const {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    return w ? w->JointVelocity(*this) : 0.0f;
}

// Without a world the new setting is just stored in the joint.
void HingeJoint::Changed(bool rebuild) {
    if (PhysicsWorld* w = PhysicsSystem::currentWorld()) w->JointChanged(*this, rebuild);
}

void HingeJoint::OnEnable() {
    if (PhysicsWorld* w = PhysicsSystem::currentWorld()) w->AddJoint(*this);
}

void HingeJoint::OnDisable() {
    if (PhysicsWorld* w = PhysicsSystem::currentWorld()) w->RemoveJoint(*this);
    // Marks the joint as unregistered, so the destructor does not remove it a second time.
    physicsSlot_ = UINT32_MAX;
}

}  // namespace zk
