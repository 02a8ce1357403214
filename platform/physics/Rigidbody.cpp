/*
 * Forwards a body component's settings, motion requests and state queries to the current
 * PhysicsWorld, which owns the Bullet body. Settings are stored in fields first and then reported
 * through Changed(), so they survive while no world exists. Velocities and impulses act on the
 * Bullet body straight away, whereas plain forces and accelerations are queued in the world.
 * Enabling registers the component and disabling or destruction removes it. The world is looked up
 * anew on every call, and without one, motion requests do nothing and queries return fallbacks.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace zk {

// A slot of UINT32_MAX means not registered. OnDisable leaves that value behind, so a body
// disabled earlier is not removed a second time here.
Rigidbody::~Rigidbody() {
    if (physicsSlot_ != UINT32_MAX)
        if (PhysicsWorld* w = PhysicsSystem::currentWorld()) w->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN is refused along with zero and negative values.
    if (!(mass > 0)) {
        Log::Warning("Rigidbody on '{}': mass {} must be above 0; keeping {}.", name(), mass, mass_);
        return;
    }
    mass_ = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    // Negative drag becomes 0, so -0.5 is stored as 0. With 0 as the first argument, std::max also
    // turns NaN into 0.
    drag_ = std::max(0.0f, drag);
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Changed();
    // Takes effect at once, so velocities set right after act on the new state.
    if (PhysicsWorld* w = PhysicsSystem::currentWorld()) w->Sync();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    Changed();
}

void Rigidbody::SetContinuousCollision(bool on) {
    continuousCollision_ = on;
    Changed();
}

// Without a world the new value just stays in its field.
void Rigidbody::Changed() {
    if (PhysicsWorld* w = PhysicsSystem::currentWorld()) w->BodyChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    const btRigidBody* body = w ? w->BulletBody(*this) : nullptr;
    return body ? ToVec(body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& worldVelocity) {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    btRigidBody* body = w ? w->BulletBody(*this) : nullptr;
    if (!body || isKinematic_) return;
    // Frozen axes stay frozen whatever the caller asks.
    body->setLinearVelocity(ToBt(worldVelocity) * body->getLinearFactor());
    // A sleeping body would not be moved by its new velocity until something woke it.
    body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    const btRigidBody* body = w ? w->BulletBody(*this) : nullptr;
    return body ? ToVec(body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& radPerSec) {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    btRigidBody* body = w ? w->BulletBody(*this) : nullptr;
    if (!body || isKinematic_) return;
    body->setAngularVelocity(ToBt(radPerSec) * body->getAngularFactor());
    body->activate(true);
}

// Falls back to the transform when there is no world, whereas the velocity getters return zero.
Vec3 Rigidbody::position() const {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    return w ? w->BodyPosition(*this) : transform().position();
}

Quat Rigidbody::rotation() const {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    return w ? w->BodyRotation(*this) : transform().rotation();
}

void Rigidbody::AddForce(const Vec3& worldForce, ForceMode mode) {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    btRigidBody* body = w ? w->BulletBody(*this) : nullptr;
    if (!body || isKinematic_) return;
    // The mass-independent modes multiply by mass because Bullet divides by it again: with mass 2,
    // a VelocityChange of 3 becomes an impulse of 6, which changes the velocity by 3.
    switch (mode) {
        case ForceMode::Force: w->QueueForce(*this, worldForce, Vec3(0)); break;
        case ForceMode::Acceleration: w->QueueForce(*this, worldForce * mass_, Vec3(0)); break;
        case ForceMode::Impulse: body->applyCentralImpulse(ToBt(worldForce)); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(ToBt(worldForce * mass_)); break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(const Vec3& worldTorque, ForceMode mode) {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    btRigidBody* body = w ? w->BulletBody(*this) : nullptr;
    if (!body || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: w->QueueForce(*this, Vec3(0), worldTorque); break;
        case ForceMode::Acceleration: w->QueueForce(*this, Vec3(0), worldTorque * mass_); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(ToBt(worldTorque)); break;
        case ForceMode::VelocityChange: body->applyTorqueImpulse(ToBt(worldTorque * mass_)); break;
    }
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& worldForce, const Vec3& worldPos, ForceMode mode) {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    btRigidBody* body = w ? w->BulletBody(*this) : nullptr;
    if (!body || isKinematic_) return;
    // The arm starts at Bullet's centre of mass, which can differ from the object's origin. An arm
    // of (1,0,0) with a force of (0,10,0) gives a torque of (0,0,10); a force whose line passes
    // through the centre gives none.
    const Vec3 arm = worldPos - ToVec(body->getCenterOfMassPosition());
    AddForce(worldForce, mode);
    AddTorque(glm::cross(arm, worldForce), mode);
}

void Rigidbody::MovePosition(const Vec3& worldPos) {
    // The null rotation tells the world that only the position was requested; MoveRotation does
    // the reverse.
    if (PhysicsWorld* w = PhysicsSystem::currentWorld()) w->MoveBody(*this, &worldPos, nullptr);
}

void Rigidbody::MoveRotation(const Quat& worldRot) {
    if (PhysicsWorld* w = PhysicsSystem::currentWorld()) w->MoveBody(*this, nullptr, &worldRot);
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    const btRigidBody* body = w ? w->BulletBody(*this) : nullptr;
    // A component with no Bullet body counts as awake.
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    PhysicsWorld* w = PhysicsSystem::currentWorld();
    if (btRigidBody* body = w ? w->BulletBody(*this) : nullptr) body->activate(true);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsSystem::currentWorld()) {
        w->AddBody(*this);
        return;
    }
    // The flag is shared by all bodies, so only the first one enabled without a world logs the
    // warning.
    static bool warned = false;
    if (!warned) Log::Warning("Rigidbody on '{}' found no PhysicsSystem in the engine; it will not move.", name());
    warned = true;
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsSystem::currentWorld()) w->RemoveBody(*this);
    // Reset even when the world is already gone, so the destructor sees an unregistered body.
    physicsSlot_ = UINT32_MAX;
}

}  // namespace zk
