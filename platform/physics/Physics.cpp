/*
 * Each static call looks up the current system's world afresh and forwards to it, so no pointer to
 * a world is kept between calls. When there is none, the calls fall back to fixed answers (no hit,
 * not ignored, a default gravity) and settings are dropped.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace zk {

namespace {

PhysicsWorld* World(const char* what) {
    if (PhysicsSystem* system = PhysicsSystem::current()) return &system->world();
    static bool warned = false;
    // One flag serves every caller, so the first call made without a system is the one that logs,
    // under its own name, and later ones return null quietly.
    if (!warned) Log::Warning("Physics::{} without a PhysicsSystem in the engine; add one to simulate.", what);
    warned = true;
    return nullptr;
}

}  // namespace

Vec3 Physics::gravity() {
    PhysicsWorld* w = World("gravity");
    return w ? w->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& gravity) {
    if (PhysicsWorld* w = World("SetGravity")) w->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World("IgnoreLayerCollision")) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World("GetIgnoreLayerCollision");
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, int layerMask) {
    PhysicsWorld* w = World("Raycast");
    // With no world the right side is not evaluated, so `hit` keeps whatever the caller put in it.
    return w && w->Raycast(origin, direction, maxDistance, &hit, layerMask);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
    PhysicsWorld* w = World("Raycast");
    return w && w->Raycast(origin, direction, maxDistance, nullptr, layerMask);
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits, int layerMask) {
    // Cleared before the world is looked up, so without one the list is empty and agrees with the
    // returned 0.
    hits.clear();
    PhysicsWorld* w = World("RaycastAll");
    return w ? w->RaycastAll(origin, direction, maxDistance, hits, layerMask) : 0;
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* w = World("SphereCast");
    return w && w->SphereCast(origin, radius, direction, hit, maxDistance, layerMask);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World("SyncTransforms")) w->Sync();
}

}  // namespace zk
