/*
 * Keeps a Bullet dynamics world matched to the scene's colliders, rigidbodies and hinge joints.
 * Each component holds a slot number into a vector of records, and freed slots are reused.
 * Component changes mostly set dirty flags; Sync reads transforms and then ApplyStructure attaches
 * colliders, rebuilds bodies and builds joints, in that order because each stage relies on the one
 * before. Step moves kinematic bodies, runs one Bullet step, writes poses back and then handles
 * contacts. Bullet places a body at its centre of mass, so bodyOffset converts between that frame
 * and the object's pose wherever the two meet.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MeshData.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

namespace zk {

namespace {

/// A kinematic body moved faster than this by its transform is taken as a teleport, not a push.
constexpr float KINEMATIC_TELEPORT_SPEED = 100.0f;
// Floor for half extents and radii, so a collider of zero size still gets a shape with some
// volume.
constexpr float MIN_EXTENT = 1e-4f;
/// Colliders a body slot has room for before its lists must grow.
constexpr size_t BODY_LIST_ROOM = 16;

// Shapes are sized by the magnitude of the scale; its sign is dealt with in PoseRotation.
Vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// The rotation a collider is placed with. Under an ancestor with a negative scale what is drawn is a
// mirror image, which no rotation gives; box, sphere, capsule and cylinder shapes are symmetric about
// their own x axis, so folding the reflection into that axis places them where they are drawn.
Quat PoseRotation(const Transform& t) {
    const glm::mat3 m(t.localToWorldMatrix());
    if (glm::determinant(m) >= 0) return glm::normalize(t.rotation());
    glm::mat3 r(glm::normalize(m[0]), glm::normalize(m[1]), glm::normalize(m[2]));
    // Flipping one column turns a determinant of -1 into +1, which quat_cast needs. For scale (1,
    // 1, -1) without rotation the columns become -x, y, -z, a half turn about y.
    r[0] = -r[0];
    return glm::normalize(glm::quat_cast(r));
}

// Compares each axis on its own, so the rounding noise of a recomputed world scale does not
// trigger a resize.
bool SameScale(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f))); }

// Origins count as equal within 1e-5 units, the limit being squared. A quaternion and its negative
// are the same rotation, so the dot product's sign is dropped before it is compared with 1.
bool SameTransform(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// Lets PairAllowed veto a pair when the broadphase is about to store it. Pairs already stored are
// not asked about again here, which is why a changed layer matrix leads to ReAddEverything.
class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return world_.PairAllowed(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                  static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }

private:
    const PhysicsWorld& world_;
};

// Asks PairAllowed again before the narrowphase, so a pair that is already stored can still be
// refused at each step.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, const PhysicsWorld& world)
        : btCollisionDispatcher(configuration), world_(world) {}
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override {
        // Two objects at rest cannot start touching, so their contact work is skipped until one of
        // them wakes.
        if (!body0->isActive() && !body1->isActive()) return false;
        return world_.PairAllowed(body0, body1);
    }

private:
    const PhysicsWorld& world_;
};

// Bit for bit, so a memo is used only where working it out again would give the very same bits.
bool SameBits(const btVector3& a, const btVector3& b) {
    using Bits = std::conditional_t<sizeof(btScalar) == 8, uint64_t, uint32_t>;
    // Three components are compared because the fourth is padding. Comparing bits also treats 0
    // and -0 as different, and a NaN as equal to the same NaN.
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<Bits>(a[i]) != std::bit_cast<Bits>(b[i])) return false;
    return true;
}
bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

// A Bullet world with three per-step passes replaced to save work on things that stand still and
// to avoid allocations. Its memos live in the collider and body records, found through the user
// indices set on each Bullet object.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration, PhysicsWorld& world)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), world_(world) {}

    // Bullet's own passes in Bullet's order, except that an object standing exactly where it stood last time is
    // handed the bounds and speeds it got then, bit for bit, instead of having them worked out again.
    void updateAabbs() override {
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            // Sleeping objects keep the bounds they have, so whoever moves one must call
            // updateSingleAabb, as SyncTransforms does.
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            // Dynamic objects get no memo, since they are expected to move from step to step.
            PhysicsWorld::StillMemo* memo = object->isStaticOrKinematicObject() ? world_.MemoOf(*object) : nullptr;
            if (!memo) {
                updateSingleAabb(object);
                continue;
            }
            if (!memo->boundsKnown || !SameBits(memo->boundsAt, object->getWorldTransform())) {
                btVector3 low, high;
                object->getCollisionShape()->getAabb(object->getWorldTransform(), low, high);
                // Bounds are widened by the contact threshold so that a pair exists slightly
                // before the shapes touch.
                low -= threshold;
                high += threshold;
                // Oversized bounds are left to Bullet's own routine, which has its own handling
                // for them. The negated comparison also catches NaN bounds, and nothing is
                // remembered for either.
                if (!object->isStaticObject() && !((high - low).length2() < btScalar(1e12))) {
                    memo->boundsKnown = false;
                    updateSingleAabb(object);
                    continue;
                }
                memo->boundsAt = object->getWorldTransform();
                memo->boundsMin = low;
                memo->boundsMax = high;
                memo->boundsKnown = true;
            }
            // Remembered bounds are still handed to the broadphase; the saving is in not asking
            // the shape for them again.
            m_broadphasePairCache->setAabb(object->getBroadphaseHandle(), memo->boundsMin, memo->boundsMax, m_dispatcher1);
        }
    }

    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            PhysicsWorld::StillMemo* memo = world_.MemoOf(*body);
            // Bullet derives a kinematic body's speed from the change between these two poses, so
            // equal bits mean it did not move.
            const bool standing = SameBits(body->getInterpolationWorldTransform(), body->getWorldTransform());
            // Saving may be skipped only if it would change nothing: same pose, same time step,
            // and both pairs of velocities still holding what the last save left. A velocity set
            // from outside breaks the match and Bullet works it out anew.
            if (memo && standing && memo->speedKnown && memo->speedStep == timeStep &&
                SameBits(memo->speedAt, body->getWorldTransform()) && SameBits(memo->linear, body->getLinearVelocity()) &&
                SameBits(memo->angular, body->getAngularVelocity()) &&
                SameBits(memo->linear, body->getInterpolationLinearVelocity()) &&
                SameBits(memo->angular, body->getInterpolationAngularVelocity()))
                continue;
            body->saveKinematicState(timeStep);
            if (!memo) continue;
            // Known only for a standing body, because the speed of a moving one depends on two
            // poses and the memo holds one.
            memo->speedKnown = standing;
            memo->speedAt = body->getWorldTransform();
            memo->linear = body->getLinearVelocity();
            memo->angular = body->getAngularVelocity();
            memo->speedStep = timeStep;
        }
    }

    // Bullet's own version clears (and frees) the list of predictive manifolds every step; keeping
    // its capacity spares a heap allocation per step whenever a fast body is about.
    void createPredictiveContacts(btScalar timeStep) override {
        // The manifolds belong to the dispatcher and must go back to it before the list forgets
        // them.
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.resizeNoInitialize(0);
        if (m_nonStaticRigidBodies.size() > 0)
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
    }

private:
    PhysicsWorld& world_;
};

/// Pairs the cache has room for from the start: growing it later reallocates in the middle of a step.
constexpr int PAIR_ROOM = 4096;

// Adds and removes that many stand-in pairs, so the cache and its hash tables take their full size once.
void WarmPairCache(btOverlappingPairCache& cache, int pairs) {
    // One proxy more than the number of pairs, because the first is paired with each of the
    // others: 4096 pairs take 4097 proxies.
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(pairs) + 1);
    for (size_t i = 0; i < proxies.size(); ++i) {
        // The cache hashes pairs by these ids, so each proxy needs its own.
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        // With all bits set in group and mask, Bullet's default filter accepts every one of these
        // pairs.
        proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
    }
    for (size_t i = 1; i < proxies.size(); ++i) cache.addOverlappingPair(proxies.data(), &proxies[i]);
    for (size_t i = 1; i < proxies.size(); ++i) cache.removeOverlappingPair(proxies.data(), &proxies[i], nullptr);
}

}  // namespace

// Builds the Bullet parts from the bottom up, since the world keeps raw pointers to the
// dispatcher, broadphase, solver and configuration.
PhysicsWorld::PhysicsWorld() {
    // Comes before the first Bullet object, so that whatever it installs covers the allocations
    // made below.
    InstallBulletMemory();
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(configuration_.get(), *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    WarmPairCache(*broadphase_->getOverlappingPairCache(), PAIR_ROOM);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get(), *this);
    sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    // Tells this creator that the box comes first and the sphere second.
    boxSphere_->m_swapped = true;
    // Bullet looks algorithms up by the ordered pair of shape types, so both orders are
    // registered. It keeps the raw pointers, so the two creators are members that live as long as
    // the dispatcher.
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
    filter_ = std::make_unique<OverlapFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(gravity_));
    // Six solver passes hold stacks and hinges well enough for the game and keep a busy step cheap.
    world_->getSolverInfo().m_numIterations = 6;
    // Static colliders only move when their transform does, and then we refresh their bounds ourselves.
    world_->setForceUpdateAllAabbs(false);
    castSphere_ = std::make_unique<btSphereShape>(0.5f);
    // Every layer starts out colliding with every other; IgnoreLayerCollision clears bits from
    // here.
    layerMasks_.fill(~0u);
    colliders_.reserve(256);
    bodies_.reserve(256);
    pairs_.reserve(256);
    pairsNext_.reserve(256);
    contacts_.reserve(256);
    contactsSorted_.reserve(256);
    contactOrder_.reserve(256);
}

// Constraints go first because they refer to the bodies, then the standalone objects, then the
// bodies themselves. Each component still registered has its slot reset, so one that outlives the
// world no longer points into it.
PhysicsWorld::~PhysicsWorld() {
    for (auto& rec : joints_) {
        if (rec.joint) rec.joint->physicsSlot_ = NONE;
        DestroyJoint(rec);
    }
    for (auto& rec : colliders_) {
        if (rec.collider) rec.collider->physicsSlot_ = NONE;
        RemoveStandalone(rec);
    }
    for (auto& rec : bodies_) {
        if (rec.rigidbody) rec.rigidbody->physicsSlot_ = NONE;
        RemoveBodyFromWorld(rec);
    }
}

// Hands out the most recently freed slot, or appends a record when none is free. Appending can
// move the whole vector, so references into it must not be held across a call; slot numbers stay
// valid.
template <typename Rec>
uint32_t PhysicsWorld::Allocate(std::vector<Rec>& records, std::vector<uint32_t>& freeList) {
    if (!freeList.empty()) {
        const uint32_t slot = freeList.back();
        freeList.pop_back();
        Rec& rec = records[slot];
        if constexpr (requires {
                          rec.solids;
                          rec.triggers;
                      }) {
            // A body's lists keep their room, so a pooled block coming back allocates nothing.
            auto solids = std::move(rec.solids), triggers = std::move(rec.triggers);
            solids.clear();
            triggers.clear();
            rec = Rec{};
            rec.solids = std::move(solids);
            rec.triggers = std::move(triggers);
        } else {
            rec = Rec{};
        }
        return slot;
    }
    records.emplace_back();
    return static_cast<uint32_t>(records.size() - 1);
}

// Takes a slot and flags the structure, nothing more. The shape is built in ApplyStructure, so
// several changes before the next sync cost one build.
void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.physicsSlot_ != NONE) return;
    const uint32_t slot = Allocate(colliders_, freeColliders_);
    colliders_[slot].collider = &collider;
    collider.physicsSlot_ = slot;
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    const uint32_t slot = collider.physicsSlot_;
    // Checks that the slot still belongs to this collider, so a stale number cannot remove another
    // collider's record.
    if (slot == NONE || slot >= colliders_.size() || colliders_[slot].collider != &collider) return;
    if (colliders_[slot].unregistering) return;  // a callback of this very removal asked again
    colliders_[slot].unregistering = true;
    // Pairs are ended while the record still names its collider and body.
    EndPairsOf(slot, false);
    const uint32_t body = colliders_[slot].body;
    // Read before DetachCollider, which resets both the body and the child index.
    const bool wasSolid = body != NONE && colliders_[slot].childIndex >= 0;
    DetachCollider(slot);
    // The compound still points at this collider's shape: rebuild it before the shape goes.
    if (wasSolid) RebuildBody(body);
    colliders_[slot] = ColliderRec{};
    freeColliders_.push_back(slot);
    // The slot number is given up last, so a repeated request from a callback still finds the
    // record and stops at the `unregistering` check.
    collider.physicsSlot_ = NONE;
}

// Leaves the old shape in place and marks the collider for a full attach at the next
// ApplyStructure.
void PhysicsWorld::ColliderChanged(Collider& collider) {
    const uint32_t slot = collider.physicsSlot_;
    if (slot == NONE) return;
    ColliderRec& rec = colliders_[slot];
    // A collider that turns into a trigger (or back) ends what it was doing before.
    if (rec.inWorld || rec.childIndex >= 0)
        if (rec.trigger != collider.isTrigger()) EndPairsOf(slot, true);
    rec.attachDirty = true;
    structureDirty_ = true;
}

// Makes empty records ahead of time so that later spawns do not grow the vectors. The arguments
// are totals, not additions: with 10 slots and a request for 25, slots 10 to 24 are appended and
// listed as free. It never shrinks anything.
void PhysicsWorld::Reserve(size_t colliders, size_t bodies) {
    // The free list gets as much room as there are slots, so giving them all back does not
    // reallocate either.
    freeColliders_.reserve(std::max(colliders, freeColliders_.capacity()));
    colliders_.reserve(std::max(colliders, colliders_.capacity()));
    while (colliders_.size() < colliders) {
        freeColliders_.push_back(static_cast<uint32_t>(colliders_.size()));
        colliders_.emplace_back();
    }
    freeBodies_.reserve(std::max(bodies, freeBodies_.capacity()));
    bodies_.reserve(std::max(bodies, bodies_.capacity()));
    while (bodies_.size() < bodies) {
        freeBodies_.push_back(static_cast<uint32_t>(bodies_.size()));
        bodies_.emplace_back();
        bodies_.back().solids.reserve(BODY_LIST_ROOM);
        bodies_.back().triggers.reserve(BODY_LIST_ROOM);
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.physicsSlot_ != NONE) return;
    const uint32_t slot = Allocate(bodies_, freeBodies_);
    BodyRec& rec = bodies_[slot];
    rec.rigidbody = &body;
    // Room a slot keeps for whatever body takes it next, so pooled blocks settle at no allocation.
    rec.solids.reserve(BODY_LIST_ROOM);
    rec.triggers.reserve(BODY_LIST_ROOM);
    rec.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, rec.compound.get());
    rec.body = std::make_unique<btRigidBody>(info);
    // These two indices are how a bare Bullet object is traced back to its record, in MemoOf and
    // in the queries.
    rec.body->setUserIndex(static_cast<int>(slot));
    rec.body->setUserIndex2(KIND_BODY);
    rec.body->setSleepingThresholds(0.05f, 0.05f);
    body.physicsSlot_ = slot;
    // Colliders on this object and below it may now belong to this body instead of an ancestor or
    // nothing.
    MarkSubtreeForAttach(body.gameObject());
    // A joint without a constraint may have been waiting for this body, so it gets another try.
    for (auto& j : joints_)
        if (j.joint) j.frameDirty = j.frameDirty || !j.constraint;
    structureDirty_ = true;
}

// Takes the joints off first, then releases the colliders, then removes the body from the world,
// so that nothing still refers to the Bullet body when its record is cleared.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    const uint32_t slot = body.physicsSlot_;
    if (slot == NONE || slot >= bodies_.size() || bodies_[slot].rigidbody != &body) return;
    for (auto& j : joints_)
        if (j.joint && (j.bodyA == slot || j.bodyB == slot)) {
            DestroyJoint(j);
            j.frameDirty = true;
            // Its frame on the other body means nothing to whatever it holds on to next.
            if (j.bodyA == slot) j.framesSet = false;
        }
    BodyRec& rec = bodies_[slot];
    // Solid colliders keep their records and are attached again later, to an ancestor's body or as
    // static objects.
    for (uint32_t c : rec.solids) {
        colliders_[c].body = NONE;
        colliders_[c].childIndex = -1;
        colliders_[c].attachDirty = true;
    }
    // A trigger has its own Bullet object, flagged kinematic because it rode on this body. It is
    // dropped here, and the next attach makes one with the right flags.
    for (uint32_t c : rec.triggers) {
        RemoveStandalone(colliders_[c]);
        colliders_[c].body = NONE;
        colliders_[c].attachDirty = true;
    }
    RemoveBodyFromWorld(rec);
    // The slot's lists keep their room for the next body (see Allocate).
    std::vector<uint32_t> solids = std::move(rec.solids), triggers = std::move(rec.triggers);
    solids.clear();
    triggers.clear();
    // Clearing the record frees the Bullet body, which is why it had to leave the world first.
    bodies_[slot] = BodyRec{};
    bodies_[slot].solids = std::move(solids);
    bodies_[slot].triggers = std::move(triggers);
    freeBodies_.push_back(slot);
    body.physicsSlot_ = NONE;
    structureDirty_ = true;
}

void PhysicsWorld::MarkSubtreeForAttach(const GameObject& root) {
    // Colliders below a body that comes or goes may change owner; others keep theirs.
    for (const auto& c : root.components())
        if (const auto* collider = dynamic_cast<const Collider*>(c.get()); collider && collider->physicsSlot_ != NONE)
            colliders_[collider->physicsSlot_].attachDirty = true;
    for (size_t i = 0; i < root.childCount(); ++i) MarkSubtreeForAttach(*root.GetChild(i));
}

// Mass, drag, constraints and the like are applied at the next ApplyStructure, without rebuilding
// the shape.
void PhysicsWorld::BodyChanged(Rigidbody& body) {
    if (body.physicsSlot_ == NONE) return;
    bodies_[body.physicsSlot_].propsDirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::AddJoint(HingeJoint& joint) {
    if (joint.physicsSlot_ != NONE) return;
    const uint32_t slot = Allocate(joints_, freeJoints_);
    joints_[slot].joint = &joint;
    joint.physicsSlot_ = slot;
    structureDirty_ = true;
}

// The world holds raw pointers to the constraints, so they are taken out of it before the record
// is cleared.
void PhysicsWorld::RemoveJoint(HingeJoint& joint) {
    const uint32_t slot = joint.physicsSlot_;
    if (slot == NONE || slot >= joints_.size() || joints_[slot].joint != &joint) return;
    DestroyJoint(joints_[slot]);
    joints_[slot] = JointRec{};
    freeJoints_.push_back(slot);
    joint.physicsSlot_ = NONE;
}

// With `rebuild` the constraints are thrown away and the hinge frames are captured again from the
// poses at that time. Otherwise the constraints stay and their limits, spring and motor are
// refreshed.
void PhysicsWorld::JointChanged(HingeJoint& joint, bool rebuild) {
    if (joint.physicsSlot_ == NONE) return;
    JointRec& rec = joints_[joint.physicsSlot_];
    if (rebuild) {
        DestroyJoint(rec);
        rec.frameDirty = true;
        rec.framesSet = false;
    }
    rec.drivesDirty = true;
    structureDirty_ = true;
}

// Walks up from the collider's own object, so the nearest registered body wins. A Rigidbody
// without a slot is passed over, and one higher up can then own the collider.
uint32_t PhysicsWorld::OwnerBodyOf(const Collider& collider) const {
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent()) {
        for (const auto& c : o->components())
            if (const auto* rb = dynamic_cast<const Rigidbody*>(c.get()); rb && rb->physicsSlot_ != NONE) return rb->physicsSlot_;
    }
    return NONE;
}

// A rigid pose without scale, which Bullet transforms do not carry; scale goes into the shapes
// instead.
btTransform PhysicsWorld::ObjectPose(const Transform& t) const { return btTransform(ToBt(PoseRotation(t)), ToBt(t.position())); }

// From the object's pose to Bullet's body frame. An unrotated object at (10, 0, 0) with an offset
// of (0, 1, 0) has its body at (10, 1, 0); WriteBody goes the other way.
btTransform PhysicsWorld::BodyPoseFor(const BodyRec& rec) const { return ObjectPose(rec.rigidbody->transform()) * rec.bodyOffset; }

// The centre passes through the full transform, scale included. With centre (1, 0, 0), scale 2 and
// an unrotated object at x = 5, the shape sits at x = 7.
btTransform PhysicsWorld::ColliderWorldPose(const ColliderRec& rec) const {
    const Transform& t = rec.collider->transform();
    return btTransform(ToBt(PoseRotation(t)), ToBt(t.TransformPoint(rec.desc.center)));
}

// Builds the Bullet shape for rec.desc at the given scale. Body and trigger state must already be
// set in the record, because the mesh case chooses its shape by them.
void PhysicsWorld::BuildShape(ColliderRec& rec, const Vec3& scale) {
    // Released in this order because the shape points at the mesh interface, which in turn points
    // into the mesh's arrays.
    rec.shape.reset();
    rec.meshInterface.reset();
    rec.mesh.reset();
    const ColliderShapeDesc& d = rec.desc;
    const int axis = std::clamp(d.direction, 0, 2);
    // The margin is a quarter of the smallest half extent, kept between MIN_EXTENT and 0.04: a
    // half extent of 0.1 gives 0.025, and one of 1 gives 0.04. Without this a thin shape could be
    // mostly margin.
    auto thinMargin = [](btCollisionShape& shape, float smallestHalf) {
        shape.setMargin(std::min(0.04f, std::max(MIN_EXTENT, smallestHalf * 0.25f)));
    };
    switch (d.shape) {
        case ColliderShape::Box: {
            const Vec3 half = glm::max(glm::abs(d.size * scale) * 0.5f, Vec3(MIN_EXTENT));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            thinMargin(*box, std::min({half.x, half.y, half.z}));
            rec.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere:
            // A sphere cannot be stretched, so the largest axis scale decides its radius.
            rec.shape = std::make_unique<btSphereShape>(
                std::max(MIN_EXTENT, std::fabs(d.radius) * std::max({scale.x, scale.y, scale.z})));
            break;
        case ColliderShape::Capsule: {
            // The two axes across the capsule set its radius, and the larger scale wins. For axis
            // 1 the indices are 2 and 0.
            const float r = std::max(MIN_EXTENT, std::fabs(d.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]));
            // The height includes both round caps, while Bullet wants the straight part alone.
            // Height 2 with radius 0.5 leaves 1; a height below the diameter leaves 0, which is a
            // sphere.
            const float cylinder = std::max(0.0f, std::fabs(d.height) * scale[axis] - 2 * r);
            if (axis == 0)
                rec.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                rec.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                rec.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case ColliderShape::Cylinder: {
            const float r = std::max(MIN_EXTENT, std::fabs(d.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]));
            const float halfHeight = std::max(MIN_EXTENT, std::fabs(d.height) * scale[axis] * 0.5f);
            btVector3 half(r, r, r);
            // Bullet takes half extents, so the halved height goes on the long axis and the radius
            // on the other two.
            half[axis] = halfHeight;
            if (axis == 0)
                rec.shape = std::make_unique<btCylinderShapeX>(half);
            else if (axis == 1)
                rec.shape = std::make_unique<btCylinderShape>(half);
            else
                rec.shape = std::make_unique<btCylinderShapeZ>(half);
            thinMargin(*rec.shape, std::min(r, halfHeight));
            break;
        }
        case ColliderShape::Mesh: {
            const MeshData* mesh = d.mesh.get();
            // Bullet reads the arrays without range checks, so a single index past the last vertex
            // makes the whole mesh unusable.
            bool usable = mesh && mesh->positions.size() >= 3 && mesh->indices.size() >= 3;
            if (usable)
                for (uint32_t index : mesh->indices)
                    if (index >= mesh->positions.size()) {
                        usable = false;
                        break;
                    }
            if (!usable) {
                Log::Warning("MeshCollider on '{}' has no usable triangles; it collides with nothing.", rec.collider->name());
                // An empty shape keeps rec.shape non-null, so the code that attaches and measures
                // shapes needs no special case.
                rec.shape = std::make_unique<btEmptyShape>();
                break;
            }
            // A solid mesh on a body becomes a convex hull even if not marked convex, since
            // Bullet's triangle mesh shape is not meant for moving bodies. Triggers and bodiless
            // meshes keep their triangles.
            const bool convex = d.convex || (rec.body != NONE && !rec.trigger);
            if (convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Scale is baked into the hull's points. Passing false puts off the bounds, which
                // are worked out once after the loop instead of for every point.
                for (const Vec3& p : mesh->positions) hull->addPoint(ToBt(p * scale), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                rec.shape = std::move(hull);
            } else {
                rec.mesh = d.mesh;
                // Bullet reads the vertex and index arrays in place; the shared mesh keeps them alive.
                rec.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(mesh->indices.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->indices.data())),
                    3 * int(sizeof(uint32_t)), static_cast<int>(mesh->positions.size()),
                    reinterpret_cast<btScalar*>(const_cast<Vec3*>(mesh->positions.data())), int(sizeof(Vec3)));
                auto triangles = std::make_unique<btBvhTriangleMeshShape>(rec.meshInterface.get(), true);
                // The vertices are shared with the mesh and must not be changed, so scale is
                // applied by the shape.
                triangles->setLocalScaling(ToBt(scale));
                rec.shape = std::move(triangles);
            }
            break;
        }
    }
    // Two copies on purpose: Rescale updates builtScale, while constructedScale stays as the base
    // its factors refer to.
    rec.builtScale = rec.constructedScale = scale;
}

// Brings a record up to date with its collider and puts it into the world. Solid colliders become
// part of their body's shape; triggers and colliders without a body get a Bullet object of their
// own.
void PhysicsWorld::AttachCollider(uint32_t slot) {
    // The record may already be attached, and its old object or place in a body has to go before
    // the shape is replaced.
    DetachCollider(slot);
    ColliderRec& rec = colliders_[slot];
    Collider& collider = *rec.collider;
    rec.desc = collider.Describe();
    rec.trigger = collider.isTrigger();
    rec.layer = collider.gameObject().layer();
    // Owner and trigger state are settled before BuildShape, which reads both for meshes.
    rec.body = OwnerBodyOf(collider);
    rec.parent = collider.gameObject().parent();
    BuildShape(rec, AbsScale(collider.transform()));
    if (rec.body != NONE && !rec.trigger) {
        bodies_[rec.body].solids.push_back(slot);
        // The body takes the new shape in when RebuildBody runs, later in the same ApplyStructure
        // pass.
        bodies_[rec.body].structureDirty = true;
    } else {
        if (rec.body != NONE) {
            BodyRec& body = bodies_[rec.body];
            body.triggers.push_back(slot);
            // The trigger's place relative to the body, which lets Step carry it along without
            // reading transforms.
            rec.offset = BodyPoseFor(body).inverse() * ColliderWorldPose(rec);
        }
        AddStandalone(slot);
    }
    rec.attachDirty = false;
    // Marks the present transform as seen, so the next SyncTransforms does not treat it as a move.
    rec.seenChange = collider.transform().changeCount();
}

// Undoes whichever way the collider was attached; with nothing attached it changes nothing. The
// shape itself stays in the record, as BuildShape or clearing the record releases it.
void PhysicsWorld::DetachCollider(uint32_t slot) {
    ColliderRec& rec = colliders_[slot];
    if (rec.body != NONE) {
        BodyRec& body = bodies_[rec.body];
        auto drop = [slot](std::vector<uint32_t>& list) {
            auto it = std::find(list.begin(), list.end(), slot);
            if (it == list.end()) return false;
            list.erase(it);
            return true;
        };
        if (drop(body.solids)) {
            body.structureDirty = true;
            // Out of the world until it is rebuilt: its shape may be this collider's, about to go.
            RemoveBodyFromWorld(body);
        }
        drop(body.triggers);
    }
    RemoveStandalone(rec);
    rec.body = NONE;
    rec.childIndex = -1;
}

// Makes the collider's own Bullet object. One on a body is kinematic and kept awake so that it
// follows the body; one without a body is static and asleep, which also keeps it out of the
// per-step bounds pass.
void PhysicsWorld::AddStandalone(uint32_t slot) {
    ColliderRec& rec = colliders_[slot];
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(rec.shape.get());
    rec.memo = StillMemo{};
    int flags = 0;
    // Triggers still produce contacts but push nothing. The same flag is what the queries use to
    // pass over them.
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rec.body != NONE) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setWorldTransform(bodies_[rec.body].body->getWorldTransform() * rec.offset);
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->setWorldTransform(ColliderWorldPose(rec));
        object->forceActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    object->setUserIndex(static_cast<int>(slot));
    object->setUserIndex2(KIND_COLLIDER);
    world_->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rec.object = std::move(object);
    rec.inWorld = true;
}

// Leaves the world before the object is freed, since the world holds a raw pointer to it. Calling
// it with no object does nothing.
void PhysicsWorld::RemoveStandalone(ColliderRec& rec) {
    if (rec.object && rec.inWorld) world_->removeCollisionObject(rec.object.get());
    rec.object.reset();
    rec.inWorld = false;
}

// Takes the body out of the simulation but keeps the Bullet body and its state, so AddBodyToWorld
// can put it back.
void PhysicsWorld::RemoveBodyFromWorld(BodyRec& rec) {
    if (rec.body && rec.inWorld) world_->removeRigidBody(rec.body.get());
    rec.inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(BodyRec& rec) {
    if (rec.inWorld) return;
    // Remembered so that SyncTransforms can notice when the object changes layer.
    rec.layer = rec.rigidbody->gameObject().layer();
    world_->addRigidBody(rec.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Adding resets gravity and the sleep state; put ours back.
    const bool kinematic = rec.body->isKinematicObject();
    if (kinematic)
        rec.body->forceActivationState(DISABLE_DEACTIVATION);
    else
        rec.body->forceActivationState(ACTIVE_TAG);
    rec.body->setGravity(rec.rigidbody->useGravity() && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    rec.inWorld = true;
}

// Works out centre of mass, shape and inertia from the solid colliders, then re-seats everything
// expressed in the old body frame: triggers, joints and stored poses. It ends with ApplyBodyProps,
// which puts the body back in the world.
void PhysicsWorld::RebuildBody(uint32_t slot) {
    BodyRec& rec = bodies_[slot];
    RemoveBodyFromWorld(rec);
    const btTransform objectPose = ObjectPose(rec.rigidbody->transform());
    const btTransform toObject = objectPose.inverse();

    // The centre of mass sits at the volume-weighted middle of the solid colliders.
    btVector3 weighted(0, 0, 0);
    btScalar totalVolume = 0;
    struct Part {
        btTransform local;
        btScalar volume;
    };
    // Kept between rebuilds: pooled blocks rebuild their bodies every time they come back.
    thread_local std::vector<Part> parts;
    parts.clear();
    parts.reserve(std::max(parts.capacity(), 4 * BODY_LIST_ROOM));
    for (uint32_t c : rec.solids) {
        ColliderRec& col = colliders_[c];
        const btTransform local = toObject * ColliderWorldPose(col);
        btVector3 mn, mx;
        col.shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 e = mx - mn;
        // Box volume of the bounds, used as the part's weight. The floor keeps a flat part from
        // weighing nothing and the total from being zero.
        const btScalar volume = std::max(btScalar(1e-9), e.x() * e.y() * e.z());
        parts.push_back({local, volume});
        // Sums for the weighted mean: a part of volume 1 at x = 0 and one of volume 3 at x = 4 put
        // the centre at 12 / 4 = 3.
        weighted += local.getOrigin() * volume;
        totalVolume += volume;
    }
    rec.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.solids.size()));
    btVector3 inertia(0, 0, 0);
    // A single solid collider is used directly, which spares Bullet the compound. Once it has been
    // seen moving relative to its body, colliderMoves makes it a compound child whose transform
    // can be updated.
    rec.usesCompound = rec.solids.size() != 1 || rec.colliderMoves;
    if (!rec.usesCompound) {
        ColliderRec& col = colliders_[rec.solids[0]];
        col.childIndex = 0;
        // Without a compound there is no child transform, so the body frame takes on the
        // collider's pose, rotation included.
        rec.bodyOffset = parts[0].local;
        // Computed for a mass of 1; ApplyBodyProps multiplies by the real mass, so a mass change
        // needs no rebuild.
        col.shape->calculateLocalInertia(1, inertia);
    } else {
        // A compound's frame is moved to the centre but not rotated. A body without solid
        // colliders keeps its centre at the object's origin.
        rec.bodyOffset = btTransform(btQuaternion::getIdentity(), totalVolume > 0 ? weighted / totalVolume : btVector3(0, 0, 0));
    }
    const btTransform fromCenter = rec.bodyOffset.inverse();
    for (size_t i = 0; rec.usesCompound && i < rec.solids.size(); ++i) {
        ColliderRec& col = colliders_[rec.solids[i]];
        // The child index equals the position in the solids list, which is how a hit on the
        // compound finds its collider.
        col.childIndex = static_cast<int>(i);
        const btTransform child = fromCenter * parts[i].local;
        rec.compound->addChildShape(child, col.shape.get());
        // Inertia per unit of mass: each part's own plus its offset from the centre.
        const btScalar share = parts[i].volume / totalVolume;
        btVector3 own;
        col.shape->calculateLocalInertia(share, own);
        const btVector3 d = child.getOrigin();
        // The parallel axis rule, diagonal terms only. A share of 0.25 at (2, 0, 0) adds 0.25 * 4
        // = 1 about y and about z, and nothing about x.
        inertia += own +
                   share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
    }
    // Bullet reads zero inertia as a body that cannot turn, so one without solid colliders gets a
    // small value.
    if (rec.solids.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f);
    rec.inertiaPerMass = inertia;
    // Shape and frame have changed, so bounds and speeds remembered for the old ones no longer
    // apply.
    rec.memo = StillMemo{};
    rec.body->setCollisionShape(rec.usesCompound ? static_cast<btCollisionShape*>(rec.compound.get())
                                                 : colliders_[rec.solids[0]].shape.get());

    const btTransform pose = BodyPoseFor(rec);
    rec.body->setWorldTransform(pose);
    rec.body->setInterpolationWorldTransform(pose);
    // Setting every stored pose to the same value keeps interpolation from blending out of the old
    // frame and ends any kinematic glide.
    rec.previous = rec.current = rec.kinematicTarget = pose;
    rec.kinematicSteps = rec.kinematicDone = 0;
    for (uint32_t t : rec.triggers) {
        ColliderRec& col = colliders_[t];
        // Trigger offsets are measured from the body frame, which has just moved.
        col.offset = pose.inverse() * ColliderWorldPose(col);
        if (col.object) col.object->setWorldTransform(pose * col.offset);
    }
    rec.structureDirty = false;
    rec.propsDirty = true;
    rec.seenChange = rec.rigidbody->transform().changeCount();
    // Joints hold frames relative to the centre of mass, which may have moved.
    for (auto& j : joints_)
        if (j.joint && j.constraint && (j.bodyA == slot || j.bodyB == slot)) {
            DestroyJoint(j);
            // The stored object-relative frames stay valid, because framesSet is left alone; the
            // rebuilt hinge keeps its anchor and turns them into the new centre frame.
            j.frameDirty = true;
            structureDirty_ = true;
        }
    ApplyBodyProps(rec);
}

// Pushes the Rigidbody's settings into the Bullet body and returns it to the world awake. It
// relies on inertiaPerMass and the collision shape, so RebuildBody has to have run first.
void PhysicsWorld::ApplyBodyProps(BodyRec& rec) {
    Rigidbody& rb = *rec.rigidbody;
    btRigidBody& body = *rec.body;
    // Out and back in: the world files bodies by kinematic state and sets their gravity on adding.
    RemoveBodyFromWorld(rec);
    int flags = body.getCollisionFlags();
    if (rb.isKinematic()) {
        // The target becomes the present pose, so a body that turns kinematic stays put instead of
        // heading for an old goal.
        rec.kinematicTarget = body.getWorldTransform();
        rec.kinematicSteps = rec.kinematicDone = 0;
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet takes a mass of zero to mean that contacts and forces cannot move the body.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The floor keeps a dynamic body from reaching mass zero, which would make it immovable.
        const float mass = std::max(1e-6f, rb.mass());
        body.setMassProps(mass, rec.inertiaPerMass * mass);
    }
    body.updateInertiaTensor();
    // With this flag set, the world does not give the body its gravity on adding or when gravity
    // changes.
    body.setFlags(rb.useGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet scales velocity by (1 - damping) to the power of the time step, so this form gives
    // exp(-drag * t) whatever the step size. A drag of 1 becomes about 0.632 and leaves roughly
    // 37% of the speed after one second.
    body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag())), 1.0f - std::exp(-std::max(0.0f, rb.angularDrag())));
    const RigidbodyConstraints c = rb.constraints();
    using RC = RigidbodyConstraints;
    // A zero factor cancels the effect of forces and impulses along a frozen axis.
    body.setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                   HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                    HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
    // The factors act on later changes, so speed the body already has along a frozen axis is
    // removed here.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    // Fast bodies are swept with a sphere that fits inside the shape. If the smallest half extent
    // is 0.1, sweeping starts at 0.05 units of motion per step with a sphere of radius 0.08.
    if (rb.continuousCollision() && !rb.isKinematic() && !rec.solids.empty()) {
        btVector3 mn, mx;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        const btScalar smallest = std::max(MIN_EXTENT, std::min({half.x(), half.y(), half.z()}));
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        body.setCcdMotionThreshold(0);
    }
    rec.propsDirty = false;
    AddBodyToWorld(rec);
    body.activate(true);
}

// Removing and adding each object makes the broadphase form its pairs anew under the current layer
// matrix. Shapes, poses and records are kept.
void PhysicsWorld::ReAddEverything() {
    for (auto& rec : bodies_)
        if (rec.rigidbody && rec.inWorld) {
            RemoveBodyFromWorld(rec);
            AddBodyToWorld(rec);
        }
    for (uint32_t slot = 0; slot < colliders_.size(); ++slot) {
        ColliderRec& rec = colliders_[slot];
        if (!rec.collider || !rec.inWorld) continue;
        world_->removeCollisionObject(rec.object.get());
        world_->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    everythingDirty_ = false;
}

// Makes the Bullet constraints for a hinge. The early returns leave frameDirty set, so the joint
// is tried again in a later structure pass.
void PhysicsWorld::BuildJoint(uint32_t slot) {
    JointRec& rec = joints_[slot];
    HingeJoint& joint = *rec.joint;
    auto* own = joint.GetComponent<Rigidbody>();
    if (!own || own->physicsSlot_ == NONE) {
        if (!rec.warned)
            Log::Warning("HingeJoint on '{}' needs an enabled Rigidbody on the same object; it holds nothing.", joint.name());
        rec.warned = true;
        return;
    }
    Rigidbody* other = joint.connectedBody();
    // A joint connected to its own body is treated as fixed to the world.
    if (other == own) other = nullptr;
    if (other && other->physicsSlot_ == NONE) return;  // waits for the connected body to be enabled
    // Body B is the joint's own body and A the other side, with NONE standing for the world. The
    // signs in the angle and drive code depend on this order.
    rec.bodyB = own->physicsSlot_;
    rec.bodyA = other ? other->physicsSlot_ : NONE;
    BodyRec& bodyB = bodies_[rec.bodyB];
    const btTransform objectB = ObjectPose(own->transform());
    const btTransform objectA = other ? ObjectPose(other->transform()) : btTransform::getIdentity();
    if (!rec.framesSet) {
        // The hinge frame in the world: x along the axis, through the anchor.
        const Transform& t = joint.transform();
        Vec3 axis = t.TransformDirection(joint.axis());
        // An axis of almost no length cannot be normalized, so world x takes its place.
        axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(1, 0, 0);
        btVector3 x = ToBt(axis), y, z;
        btPlaneSpace1(x, y, z);
        // The constructor takes rows, so x, y and z are spread out to form the columns; the
        // frame's x axis is then the hinge axis.
        const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        const btTransform frame(basis, ToBt(t.TransformPoint(joint.anchor())));
        // Kept relative to the objects and not to the centres of mass, so the frames outlive a
        // RebuildBody that shifts the centre.
        rec.frameInObjectA = objectA.inverse() * frame;
        rec.frameInObjectB = objectB.inverse() * frame;
        rec.framesSet = true;
    }
    btRigidBody& rbA = other ? *bodies_[rec.bodyA].body : btTypedConstraint::getFixedBody();
    const btTransform comA = other ? bodies_[rec.bodyA].bodyOffset : btTransform::getIdentity();
    const btTransform comB = bodyB.bodyOffset;
    // From the object's frame to the centre of mass frame, which is what Bullet expects.
    const btTransform frameA = comA.inverse() * rec.frameInObjectA;
    const btTransform frameB = comB.inverse() * rec.frameInObjectB;
    // Bullet's hinge turns about the frame's z axis; ours is x.
    const btTransform zToX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // Two constraints share the work: this one holds the axis and the limits, while the second
    // leaves every direction free and supplies the spring and motor.
    rec.hinge = std::make_unique<btHingeConstraint>(rbA, *bodyB.body, frameA * zToX, frameB * zToX);
    world_->addConstraint(rec.hinge.get(), true);
    rec.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, *bodyB.body, frameA, frameB, RO_XYZ);
    // A lower limit above the upper one means free in Bullet, here for all three directions and,
    // below, for all three angles.
    rec.constraint->setLinearLowerLimit(btVector3(1, 1, 1));
    rec.constraint->setLinearUpperLimit(btVector3(-1, -1, -1));
    rec.constraint->setAngularLowerLimit(btVector3(1, 1, 1));
    rec.constraint->setAngularUpperLimit(btVector3(-1, -1, -1));
    // The last argument turns off collisions between the two joined bodies.
    world_->addConstraint(rec.constraint.get(), true);
    rec.frameDirty = false;
    rec.drivesDirty = true;
    ApplyJointDrives(rec);
}

// Takes both constraints out of the world before freeing them. A joint that was never built has
// null pointers and passes through untouched.
void PhysicsWorld::DestroyJoint(JointRec& rec) {
    if (rec.constraint) world_->removeConstraint(rec.constraint.get());
    if (rec.hinge) world_->removeConstraint(rec.hinge.get());
    rec.constraint.reset();
    rec.hinge.reset();
}

// Copies limits, spring and motor to the two constraints. The joint works in degrees and Bullet in
// radians, with the sign reversed.
void PhysicsWorld::ApplyJointDrives(JointRec& rec) {
    if (!rec.constraint) return;
    const HingeJoint& joint = *rec.joint;
    btGeneric6DofSpring2Constraint& c = *rec.constraint;
    constexpr int HINGE = 3;  // the angular x axis
    // Bullet measures the world side against this body; our angles turn this body by the right-hand
    // rule about the axis, hence the signs.
    constexpr float HINGE_SIGN = -1;
    if (joint.useLimits()) {
        // Limits given the wrong way round are sorted, since Bullet would take them as a free
        // hinge.
        const float lo = std::min(joint.limits().min, joint.limits().max) * Mathf::DEG2RAD;
        const float hi = std::max(joint.limits().min, joint.limits().max) * Mathf::DEG2RAD;
        // Reversing the sign also swaps the ends: limits of -30 and 90 degrees go in as -90 and
        // 30, in radians.
        rec.hinge->setLimit(HINGE_SIGN * (HINGE_SIGN > 0 ? lo : hi), HINGE_SIGN * (HINGE_SIGN > 0 ? hi : lo));
    } else {
        // A lower limit above the upper one leaves the hinge free.
        rec.hinge->setLimit(1, -1);
    }
    c.enableSpring(HINGE, joint.useSpring());
    if (joint.useSpring()) {
        c.setStiffness(HINGE, std::max(0.0f, joint.spring().spring));
        c.setDamping(HINGE, std::max(0.0f, joint.spring().damper));
        c.setEquilibriumPoint(HINGE, -joint.spring().targetPosition * Mathf::DEG2RAD);
    }
    c.enableMotor(HINGE, joint.useMotor());
    if (joint.useMotor()) {
        c.setTargetVelocity(HINGE, -joint.motor().targetVelocity * Mathf::DEG2RAD);
        c.setMaxMotorForce(HINGE, std::max(0.0f, joint.motor().force));
    }
    // A sleeping body would not react to a new motor or spring until something else woke it.
    if (rec.bodyB != NONE) bodies_[rec.bodyB].body->activate(true);
    if (rec.bodyA != NONE) bodies_[rec.bodyA].body->activate(true);
    rec.drivesDirty = false;
}

// Carries out the work that the dirty flags ask for. Colliders come first because attaching marks
// bodies for rebuilding, and joints last because their frames need the final centre of mass.
void PhysicsWorld::ApplyStructure() {
    if (everythingDirty_) ReAddEverything();
    if (!structureDirty_) return;
    // Cleared before the loops, so a request raised while they run is kept for the next pass.
    structureDirty_ = false;
    for (uint32_t slot = 0; slot < colliders_.size(); ++slot)
        if (colliders_[slot].collider && colliders_[slot].attachDirty) AttachCollider(slot);
    for (uint32_t slot = 0; slot < bodies_.size(); ++slot) {
        BodyRec& rec = bodies_[slot];
        if (!rec.rigidbody) continue;
        // A rebuild ends by applying the properties, so the lighter branch is needed only when the
        // structure is unchanged.
        if (rec.structureDirty)
            RebuildBody(slot);
        else if (rec.propsDirty)
            ApplyBodyProps(rec);
    }
    for (uint32_t slot = 0; slot < joints_.size(); ++slot) {
        JointRec& rec = joints_[slot];
        if (!rec.joint) continue;
        // A joint without a constraint is built only while frameDirty is set; building also
        // applies the drives.
        if (!rec.constraint && rec.frameDirty)
            BuildJoint(slot);
        else if (rec.drivesDirty)
            ApplyJointDrives(rec);
    }
}

// Transforms go first because a new parent or scale found there can mark colliders for attaching,
// and ApplyStructure then handles them in the same call.
void PhysicsWorld::Sync() {
    SyncTransforms();
    ApplyStructure();
}

// Carries transform changes made by game code into Bullet. Change counts tell them apart from
// poses this class wrote itself, which RefreshSeen marks as seen.
void PhysicsWorld::SyncTransforms() {
    for (BodyRec& rec : bodies_) {
        if (!rec.rigidbody || !rec.inWorld) continue;
        const Transform& t = rec.rigidbody->transform();
        if (rec.rigidbody->gameObject().layer() != rec.layer) {
            // Taking the body out and in again drops the pairs that were formed under the old
            // layer.
            RemoveBodyFromWorld(rec);
            AddBodyToWorld(rec);
        }
        if (t.changeCount() == rec.seenChange && !rec.moved) continue;
        rec.seenChange = t.changeCount();
        // A target from MoveBody takes precedence over the transform.
        const btTransform pose = rec.moved ? rec.moveTarget : BodyPoseFor(rec);
        rec.kinematicFromMove = rec.moved;
        rec.moved = false;
        btRigidBody& body = *rec.body;
        if (body.isKinematicObject()) {
            const btTransform& from = body.getWorldTransform();
            // The time left to reach the pose this frame, counted as one step at least. With two
            // steps of 0.02 s, a move of 1 unit is 25 units/s and becomes a glide; 5 units is 125
            // and becomes a teleport.
            const float frameSec = std::max(1, framestepsLeft_) * fixedDtSec_;
            const float speed = (pose.getOrigin() - from.getOrigin()).length() / frameSec;
            if (speed > KINEMATIC_TELEPORT_SPEED) {
                body.setWorldTransform(pose);
                // With both poses equal, Bullet derives no speed from the jump and bodies nearby
                // are not thrown.
                body.setInterpolationWorldTransform(pose);
                rec.kinematicSteps = rec.kinematicDone = 0;
            } else {
                // The move is spread over the remaining steps, so each one gives contacts a proper
                // speed.
                rec.kinematicStart = from;
                rec.kinematicSteps = std::max(1, framestepsLeft_);
                rec.kinematicDone = 0;
            }
            rec.kinematicTarget = pose;
        } else {
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            // Both ends of the interpolation are moved, or the body would be drawn sliding to its
            // new place.
            rec.previous = rec.current = pose;
            body.activate(true);
            // Refreshed at once so that a query before the next step finds the body where it now
            // is.
            world_->updateSingleAabb(&body);
        }
    }
    for (uint32_t slot = 0; slot < colliders_.size(); ++slot) {
        ColliderRec& rec = colliders_[slot];
        // Colliders waiting to be attached are skipped, as the attach reads their transform
        // anyway.
        if (!rec.collider || rec.attachDirty) continue;
        const Transform& t = rec.collider->transform();
        if (rec.collider->gameObject().layer() != rec.layer) {
            rec.layer = rec.collider->gameObject().layer();
            if (rec.inWorld) {
                world_->removeCollisionObject(rec.object.get());
                world_->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            }
        }
        if (t.changeCount() == rec.seenChange) continue;
        rec.seenChange = t.changeCount();
        if (rec.collider->gameObject().parent() != rec.parent) {
            // Under a new parent the owning body may be another one, which takes a full attach to
            // sort out.
            rec.attachDirty = true;
            structureDirty_ = true;
            continue;
        }
        bool rescaled = false;
        if (!SameScale(AbsScale(t), rec.builtScale)) {
            if (!Rescale(rec, AbsScale(t))) {
                rec.attachDirty = true;
                structureDirty_ = true;
                continue;
            }
            rescaled = true;
        }
        const btTransform world = ColliderWorldPose(rec);
        if (rec.body != NONE) {
            BodyRec& body = bodies_[rec.body];
            // A gliding kinematic body lags behind its transform, while its colliders' transforms
            // are already at the goal. Measuring from the target keeps that lag from looking like
            // a collider moving on the body.
            const btTransform bodyPose = body.body->isKinematicObject() ? body.kinematicTarget : body.body->getWorldTransform();
            const btTransform local = bodyPose.inverse() * world;
            if (rec.childIndex >= 0 && !body.usesCompound) {
                // The body frame sits on its one collider; a collider that moves on its own moves the frame.
                if (!SameTransform(local, btTransform::getIdentity())) {
                    // From the next rebuild on, this body uses a compound, so later moves take the
                    // cheaper branch below.
                    body.colliderMoves = true;
                    body.structureDirty = true;
                    structureDirty_ = true;
                }
            } else if (rec.childIndex >= 0) {
                if (rescaled || !SameTransform(local, body.compound->getChildTransform(rec.childIndex))) {
                    body.compound->updateChildTransform(rec.childIndex, local, true);
                    // The body's pose has not changed, so the memo would otherwise hand out the
                    // bounds from before the child moved.
                    body.memo.boundsKnown = false;
                }
            } else {
                // A trigger on a body needs just its offset; Step places it from there.
                rec.offset = local;
            }
        } else if (rec.object) {
            rec.object->setWorldTransform(world);
            // Static objects are asleep and left out of the per-step bounds pass, so their bounds
            // are refreshed here.
            world_->updateSingleAabb(rec.object.get());
        }
        if (rescaled && rec.body != NONE && bodies_[rec.body].inWorld) world_->updateSingleAabb(bodies_[rec.body].body.get());
    }
}

// Returns false when the change cannot be made in place, and the caller then marks the collider
// for a full attach.
bool PhysicsWorld::Rescale(ColliderRec& rec, const Vec3& scale) {
    // Scale tweens (a bumper swelling on a hit) resize the shape in place: no new shape, no new pairs.
    const Vec3& built = rec.constructedScale;
    // The factors divide by the constructed scale, so scales near zero on either side are refused.
    if (glm::any(glm::lessThan(scale, Vec3(1e-3f))) || glm::any(glm::lessThan(built, Vec3(1e-3f)))) return false;
    btVector3 factor(1, 1, 1);
    switch (rec.desc.shape) {
        case ColliderShape::Box: {
            const Vec3 half = glm::abs(rec.desc.size * scale) * 0.5f;
            // A box shrunk to less than two margins is refused; a full build then picks a smaller
            // margin.
            if (std::min({half.x, half.y, half.z}) < rec.shape->getMargin() * 2) return false;
            factor = ToBt(scale / built);
            break;
        }
        case ColliderShape::Sphere: {
            // Follows the same largest-axis rule as BuildShape. Built at (1, 1, 2) and now at (1,
            // 1, 3), the factor is 3 / 2 = 1.5.
            const float k = std::max({scale.x, scale.y, scale.z}) / std::max({built.x, built.y, built.z});
            factor = btVector3(k, k, k);
            break;
        }
        case ColliderShape::Cylinder: {
            const int axis = std::clamp(rec.desc.direction, 0, 2);
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            const float radial = std::max(scale[a1], scale[a2]) / std::max(built[a1], built[a2]);
            factor = btVector3(radial, radial, radial);
            // The length follows its own axis, while the cross-section keeps the larger of its two
            // scales and so stays round.
            factor[axis] = scale[axis] / built[axis];
            if (std::min(std::fabs(rec.desc.radius) * std::max(scale[a1], scale[a2]),
                         std::fabs(rec.desc.height) * scale[axis] * 0.5f) < rec.shape->getMargin() * 2)
                return false;
            break;
        }
        // Capsules and meshes have no in-place path and are built again.
        default: return false;
    }
    rec.shape->setLocalScaling(factor);
    // Bounds were remembered by pose alone, and the pose is the same after a resize.
    rec.memo.boundsKnown = false;
    if (rec.body != NONE) bodies_[rec.body].memo.boundsKnown = false;
    // Local scaling replaces the previous value and does not multiply it, so constructedScale is
    // left alone: a shape built at 1 and tweened to 1.2 and then 1.5 gets the factors 1.2 and 1.5.
    rec.builtScale = scale;
    if (rec.body != NONE) bodies_[rec.body].body->activate(true);
    return true;
}

void PhysicsWorld::WriteBody(BodyRec& rec, const btTransform& pose) {
    const btTransform object = pose * rec.bodyOffset.inverse();
    Transform& t = rec.rigidbody->transform();
    t.SetPosition(ToVec(object.getOrigin()));
    t.SetRotation(ToQuat(object.getRotation()));
    // Without this the next SyncTransforms would take our own write for a move by game code and
    // reset the body's poses.
    RefreshSeen(rec);
}

// Moving the body's object moves the colliders below it as well, so their change counts are taken
// over along with the body's.
void PhysicsWorld::RefreshSeen(BodyRec& rec) {
    rec.seenChange = rec.rigidbody->transform().changeCount();
    for (uint32_t c : rec.solids) colliders_[c].seenChange = colliders_[c].collider->transform().changeCount();
    for (uint32_t c : rec.triggers) colliders_[c].seenChange = colliders_[c].collider->transform().changeCount();
}

// Runs after the frame's steps and places interpolated or extrapolated bodies at the moment being
// drawn, which lies between fixed steps.
void PhysicsWorld::WriteTransforms(float remainderSec, float fixedDtSec) {
    // How far the frame is into the next step: 0.005 s left over from a step of 0.02 s gives 0.25.
    const float alpha = fixedDtSec > 0 ? std::clamp(remainderSec / fixedDtSec, 0.0f, 1.0f) : 0.0f;
    for (BodyRec& rec : bodies_) {
        if (!rec.rigidbody || !rec.inWorld || rec.body->isKinematicObject()) continue;
        const RigidbodyInterpolation mode = rec.rigidbody->interpolation();
        if (mode == RigidbodyInterpolation::None) continue;  // each step already wrote it
        btTransform pose;
        if (mode == RigidbodyInterpolation::Interpolate) {
            // Blends the last two step poses, so what is drawn trails the simulation by up to one
            // step.
            pose.setOrigin(rec.previous.getOrigin().lerp(rec.current.getOrigin(), alpha));
            pose.setRotation(rec.previous.getRotation().slerp(rec.current.getRotation(), alpha));
        } else {
            // Carries the last pose forward by the leftover time at the current velocities,
            // without regard to anything in the way.
            btTransformUtil::integrateTransform(rec.current, rec.body->getLinearVelocity(), rec.body->getAngularVelocity(),
                                                remainderSec, pose);
        }
        WriteBody(rec, pose);
    }
}

// Runs one fixed step. Poses are written back before contacts are gathered and dispatched, so
// callbacks find transforms that match the step.
void PhysicsWorld::Step(float dtSec) {
    fixedDtSec_ = dtSec;
    // Callbacks dispatched by the step before may have added, removed or changed components.
    ApplyStructure();
    ++stepCount_;
    for (BodyRec& rec : bodies_) {
        if (!rec.rigidbody || !rec.inWorld) continue;
        btRigidBody& body = *rec.body;
        if (body.isKinematicObject()) {
            if (rec.kinematicDone < rec.kinematicSteps) {
                ++rec.kinematicDone;
                // A glide over three steps stands at 1/3, 2/3 and then exactly at the target.
                const btScalar f = btScalar(rec.kinematicDone) / btScalar(rec.kinematicSteps);
                btTransform pose;
                pose.setOrigin(rec.kinematicStart.getOrigin().lerp(rec.kinematicTarget.getOrigin(), f));
                pose.setRotation(rec.kinematicStart.getRotation().slerp(rec.kinematicTarget.getRotation(), f));
                body.setWorldTransform(pose);
            }
            // Bullet has not worked out this speed yet. The interpolation pose still holds the
            // previous step's place, so the difference over dt gives it.
            rec.velocityBeforeStep = (body.getWorldTransform().getOrigin() - body.getInterpolationWorldTransform().getOrigin()) /
                                     dtSec;
        } else {
            // Queued forces act in one step and are then cleared, so a frame with several steps
            // does not apply them again.
            if (!rec.force.isZero() || !rec.torque.isZero()) {
                body.applyCentralForce(rec.force);
                body.applyTorque(rec.torque);
                body.activate(true);
                rec.force.setZero();
                rec.torque.setZero();
            }
            rec.velocityBeforeStep = body.getLinearVelocity();
            // The starting point for interpolation, taken before Bullet moves the body.
            rec.previous = body.getWorldTransform();
        }
        // Triggers are separate Bullet objects, so they are placed by hand to take part in this
        // step at the body's pose.
        for (uint32_t t : rec.triggers)
            if (colliders_[t].object) colliders_[t].object->setWorldTransform(body.getWorldTransform() * colliders_[t].offset);
    }
    // Zero substeps makes Bullet advance by exactly dtSec in a single step, without its own time
    // accumulator.
    world_->stepSimulation(dtSec, 0, dtSec);
    for (BodyRec& rec : bodies_) {
        if (!rec.rigidbody || !rec.inWorld) continue;
        if (rec.body->isKinematicObject()) {
            // After MoveBody the transform has to follow the body. When the move came from the
            // transform itself, writing back would pull it to a halfway pose.
            if (rec.kinematicFromMove) WriteBody(rec, rec.body->getWorldTransform());
            if (rec.kinematicDone >= rec.kinematicSteps) rec.kinematicFromMove = false;
            continue;
        }
        rec.current = rec.body->getWorldTransform();
        // A sleeping body that did not move is not written, which leaves its transform's change
        // count alone.
        if (rec.body->isActive() || !SameTransform(rec.previous, rec.current)) WriteBody(rec, rec.current);
    }
    // The next SyncTransforms spreads kinematic moves over the steps still left in the frame.
    if (framestepsLeft_ > 0) --framestepsLeft_;
    GatherContacts();
    UpdatePairs();
    DispatchPairs();
}

// Finds a record's memo through the user indices. An object of neither kind gives null, and a
// negative index becomes a huge unsigned number that fails the range check.
PhysicsWorld::StillMemo* PhysicsWorld::MemoOf(const btCollisionObject& object) {
    const auto slot = static_cast<uint32_t>(object.getUserIndex());
    if (object.getUserIndex2() == KIND_BODY && slot < bodies_.size()) return &bodies_[slot].memo;
    if (object.getUserIndex2() == KIND_COLLIDER && slot < colliders_.size()) return &colliders_[slot].memo;
    return nullptr;
}

// Slots in use, since reserved and returned ones sit on the free list: 256 slots with 200 free
// count as 56.
size_t PhysicsWorld::colliderCount() const { return colliders_.size() - freeColliders_.size(); }
size_t PhysicsWorld::bodyCount() const { return bodies_.size() - freeBodies_.size(); }

// Null for a body without a slot, so callers have to check the result.
btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& body) const {
    if (body.physicsSlot_ == NONE || body.physicsSlot_ >= bodies_.size()) return nullptr;
    return bodies_[body.physicsSlot_].body.get();
}

// The simulated position of the object's origin, with the centre of mass offset taken out. It can
// differ from the transform, which may hold an interpolated pose; an unregistered body gives the
// transform's position.
Vec3 PhysicsWorld::BodyPosition(const Rigidbody& body) const {
    if (body.physicsSlot_ == NONE) return body.transform().position();
    const BodyRec& rec = bodies_[body.physicsSlot_];
    return ToVec((rec.body->getWorldTransform() * rec.bodyOffset.inverse()).getOrigin());
}

Quat PhysicsWorld::BodyRotation(const Rigidbody& body) const {
    if (body.physicsSlot_ == NONE) return body.transform().rotation();
    const BodyRec& rec = bodies_[body.physicsSlot_];
    // The offset matters for rotation too: a body with a single collider takes on that collider's
    // rotation.
    return ToQuat((rec.body->getWorldTransform() * rec.bodyOffset.inverse()).getRotation());
}

// Adds up until the next Step, which applies the sum and clears it. For a body that is not
// registered the call is dropped.
void PhysicsWorld::QueueForce(Rigidbody& body, const Vec3& force, const Vec3& torque) {
    if (body.physicsSlot_ == NONE) return;
    BodyRec& rec = bodies_[body.physicsSlot_];
    rec.force += ToBt(force);
    rec.torque += ToBt(torque);
}

void PhysicsWorld::MoveBody(Rigidbody& body, const Vec3* worldPos, const Quat* worldRot) {
    if (body.physicsSlot_ == NONE) return;
    BodyRec& rec = bodies_[body.physicsSlot_];
    // Starts from a move that is already pending, so setting the position and the rotation in
    // separate calls combines both instead of losing the first.
    btTransform object = rec.moved ? rec.moveTarget * rec.bodyOffset.inverse() : ObjectPose(body.transform());
    if (worldPos) object.setOrigin(ToBt(*worldPos));
    if (worldRot) object.setRotation(ToBt(glm::normalize(*worldRot)));
    rec.moveTarget = object * rec.bodyOffset;
    rec.moved = true;
}

// The hinge angle in degrees, or 0 while the joint has no constraint.
float PhysicsWorld::JointAngle(const HingeJoint& joint) const {
    if (joint.physicsSlot_ == NONE) return 0;
    const JointRec& rec = joints_[joint.physicsSlot_];
    if (!rec.constraint) return 0;
    // Bullet's stored angles date from the last solve, so they are brought up to the present poses
    // first.
    rec.constraint->calculateTransforms();
    return -rec.constraint->getAngle(0) * Mathf::RAD2DEG;
}

float PhysicsWorld::JointVelocity(const HingeJoint& joint) const {
    if (joint.physicsSlot_ == NONE) return 0;
    const JointRec& rec = joints_[joint.physicsSlot_];
    if (!rec.constraint) return 0;
    rec.constraint->calculateTransforms();
    const btVector3 axis = rec.constraint->getAxis(0);
    const btVector3 own = rec.constraint->getRigidBodyB().getAngularVelocity();
    const btVector3 other = rec.constraint->getRigidBodyA().getAngularVelocity();
    // How fast this body turns relative to the other along the hinge axis, in degrees per second.
    // Turning together gives 0.
    return (own - other).dot(axis) * Mathf::RAD2DEG;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet passes new gravity to active bodies only, so sleeping ones are set and woken here;
    // otherwise they would go on resting under the old gravity.
    for (BodyRec& rec : bodies_)
        if (rec.rigidbody && rec.inWorld && rec.rigidbody->useGravity() && !rec.body->isKinematicObject()) {
            rec.body->setGravity(ToBt(gravity));
            rec.body->activate(true);
        }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Warning("IgnoreLayerCollision({}, {}): layers are 0..31; nothing changed.", layerA, layerB);
        return;
    }
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        // Both rows are changed to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 in row
        // 3 and bit 3 in row 5.
        layerMasks_[layerA] &= ~bitB;
        layerMasks_[layerB] &= ~bitA;
    } else {
        layerMasks_[layerA] |= bitB;
        layerMasks_[layerB] |= bitA;
    }
    // Pairs the broadphase already holds were let through under the old matrix.
    everythingDirty_ = true;
}

// Layers outside 0..31 count as not ignored, and no warning is given.
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !LayersCollide(layerA, layerB);
}

}  // namespace zk
