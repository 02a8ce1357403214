/*
 * Registers a collider with the physics world when enabled, reports its changes while registered
 * and removes it when disabled. physicsSlot_ links these steps: at UINT32_MAX the collider is
 * unregistered, so updates and removal are skipped.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

namespace {

PhysicsWorld* WorldFor(const Component& c) {
    if (PhysicsSystem* system = PhysicsSystem::current()) return &system->world();
    // Shared by all colliders, so only the first one without a system logs the warning.
    static bool warned = false;
    if (!warned) Log::Warning("Collider on '{}' found no PhysicsSystem in the engine; it will not collide.", c.name());
    warned = true;
    return nullptr;
}

}  // namespace

Collider::~Collider() {
    // OnDisable always comes first; this only keeps the world from holding a dead collider if not.
    if (physicsSlot_ != UINT32_MAX)
        if (PhysicsSystem* system = PhysicsSystem::current()) system->world().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

// Searched for on each call rather than cached.
Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() {
    if (PhysicsWorld* w = WorldFor(*this)) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (physicsSlot_ == UINT32_MAX) return;
    if (PhysicsSystem* system = PhysicsSystem::current()) system->world().RemoveCollider(*this);
    // Cleared even when no system is left, so the destructor does not try to remove the collider
    // again.
    physicsSlot_ = UINT32_MAX;
}

void Collider::ShapeChanged() {
    if (physicsSlot_ == UINT32_MAX) return;
    if (PhysicsSystem* system = PhysicsSystem::current()) system->world().ColliderChanged(*this);
}

}  // namespace zk
