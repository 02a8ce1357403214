/*
 * Answers ray and sphere-sweep queries against the Bullet world and translates the results into
 * engine colliders, rigidbodies and transforms. Each query syncs the world first, rejects
 * degenerate input, caps the length and runs a Bullet test with a callback struct local to the
 * function. The callback drops unwanted objects through QueryAccepts and keeps either the nearest
 * hit or a list of hits. FillHit then turns an object and child index into a RaycastHit, using the
 * same slot lookup as the filter.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace zk {

namespace {

/// Bullet names the child of a compound that a query hit in the triangle index.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

}  // namespace

// Resolves the object and child to a collider slot, then follows that slot to its owning body. A
// collider without a body gives a null rigidbody, and an unresolved slot leaves collider,
// rigidbody and transform all null.
void PhysicsWorld::FillHit(const btCollisionObject* object, int childIndex, const btVector3& point, const btVector3& normal,
                           float distance, RaycastHit& hit) const {
    const uint32_t slot = ColliderAt(object, childIndex);
    hit.point = ToVec(point);
    // A normal of almost no length is passed on as it is, since normalizing it would divide by
    // nearly zero.
    hit.normal = ToVec(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    hit.collider = slot != NONE ? colliders_[slot].collider : nullptr;
    const uint32_t body = slot != NONE ? colliders_[slot].body : NONE;
    hit.rigidbody = body != NONE ? bodies_[body].rigidbody : nullptr;
    hit.transform = hit.collider ? &hit.collider->transform() : nullptr;
}

// Decides per collider, not per Bullet object, because the parts of one compound body can sit on
// different layers.
bool PhysicsWorld::QueryAccepts(const btCollisionObject* object, int childIndex, int layerMask) const {
    if (!object->hasContactResponse()) return false;  // triggers
    const uint32_t slot = ColliderAt(object, childIndex);
    if (slot == NONE) return false;
    const ColliderRec& rec = colliders_[slot];
    // The unsigned cast makes the shift bring in zeros even for a mask of -1, and `& 31` keeps the
    // shift count in range. Layer 5 with mask 0x20 shifts down to 1 and is accepted.
    return !rec.trigger && ((static_cast<uint32_t>(layerMask) >> (rec.layer & 31)) & 1u);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit, int layerMask) {
    // Transforms changed since the last step must reach Bullet first, or the ray would test old
    // poses.
    Sync();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (glm::length(direction) < 1e-8f || !(maxDistance > 0)) return false;
    const Vec3 dir = glm::normalize(direction);
    // The cap turns an infinite distance into a finite end point, which the fraction arithmetic
    // below needs.
    const float length = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);

    struct Closest : btCollisionWorld::RayResultCallback {
        const PhysicsWorld* world;
        int mask;
        const btCollisionObject* object = nullptr;
        int child = -1;
        btVector3 normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // Child numbers mean something on bodies alone. For a standalone mesh the same field
            // holds a triangle number, which must not be taken for a child.
            const int index = r.m_collisionObject->getUserIndex2() == KIND_BODY ? ChildIndexOf(r.m_localShapeInfo) : -1;
            // Returning the unchanged fraction leaves the ray at its present reach, so a refused
            // object does not hide what lies behind it.
            if (!world->QueryAccepts(r.m_collisionObject, index, mask)) return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            object = r.m_collisionObject;
            child = index;
            // Bullet reports some normals in the object's own space; those are turned by its
            // rotation to reach world space.
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } callback;
    callback.world = this;
    callback.mask = layerMask;
    world_->rayTest(from, to, callback);
    if (!callback.object) return false;
    // Callers that need a yes or no may pass null. The distance is the fraction of the capped
    // length: 0.25 of a 40 unit ray is 10.
    if (hit)
        FillHit(callback.object, callback.child, from.lerp(to, callback.m_closestHitFraction), callback.normal,
                callback.m_closestHitFraction * length, *hit);
    return true;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                             int layerMask) {
    // Cleared before the input checks, so a refused query also leaves the list empty.
    hits.clear();
    Sync();
    if (glm::length(direction) < 1e-8f || !(maxDistance > 0)) return 0;
    const Vec3 dir = glm::normalize(direction);
    const float length = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);

    struct All : btCollisionWorld::RayResultCallback {
        const PhysicsWorld* world;
        int mask;
        float length;
        btVector3 from, to;
        std::vector<RaycastHit>* hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int index = r.m_collisionObject->getUserIndex2() == KIND_BODY ? ChildIndexOf(r.m_localShapeInfo) : -1;
            if (!world->QueryAccepts(r.m_collisionObject, index, mask)) return m_closestHitFraction;
            m_collisionObject = r.m_collisionObject;
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit hit;
            world->FillHit(r.m_collisionObject, index, from.lerp(to, r.m_hitFraction), n, r.m_hitFraction * length, hit);
            hits->push_back(hit);
            // The fraction is never lowered here, so the ray keeps its full reach and farther
            // objects are still reported.
            return m_closestHitFraction;
        }
    } callback;
    callback.world = this;
    callback.mask = layerMask;
    callback.length = length;
    callback.from = from;
    callback.to = to;
    callback.hits = &hits;
    world_->rayTest(from, to, callback);
    // Bullet reports hits in the order it visits objects, not by distance, so the nearest-first
    // order comes from this sort.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

// Sweeps a sphere and reports the first collider it touches. `hit` is left as it was when the
// result is false.
bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                              int layerMask) {
    Sync();
    if (glm::length(direction) < 1e-8f || !(maxDistance > 0) || !(radius > 0)) return false;
    const Vec3 dir = glm::normalize(direction);
    const float length = std::min(maxDistance, 1e6f);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));

    struct Closest : btCollisionWorld::ConvexResultCallback {
        const PhysicsWorld* world;
        int mask;
        const btCollisionObject* object = nullptr;
        int child = -1;
        btVector3 point, normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const int index = r.m_hitCollisionObject->getUserIndex2() == KIND_BODY ? ChildIndexOf(r.m_localShapeInfo) : -1;
            if (!world->QueryAccepts(r.m_hitCollisionObject, index, mask)) return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            object = r.m_hitCollisionObject;
            child = index;
            // Taken without a transform, unlike the normal: Bullet gives a sweep's hit point in
            // world space despite the field's name.
            point = r.m_hitPointLocal;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } callback;
    callback.world = this;
    callback.mask = layerMask;
    // One sphere shape is shared by every cast and resized here, which spares an allocation but
    // means two casts must not overlap.
    castSphere_->setUnscaledRadius(radius);
    world_->convexSweepTest(castSphere_.get(), from, to, callback, 0.0f);
    if (!callback.object) return false;
    // The distance is how far the sphere's centre travelled until contact, not how far the contact
    // point lies from the origin.
    FillHit(callback.object, callback.child, callback.point, callback.normal, callback.m_closestHitFraction * length, hit);
    return true;
}

}  // namespace zk
