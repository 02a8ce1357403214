#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zk {

class GameObject;
class HingeJoint;
class Rigidbody;
class Transform;

/// The Bullet world behind PhysicsSystem: it owns every Bullet object and keeps one record per
/// registered collider, body and joint. Components reach it through PhysicsSystem::current().
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    /// Mass, gravity, kinematic state, drag or constraints changed.
    void BodyChanged(Rigidbody& body);
    void AddJoint(HingeJoint& joint);
    void RemoveJoint(HingeJoint& joint);
    /// `rebuild` when the frame (axis, anchor, bodies) changed; otherwise only drives and limits.
    void JointChanged(HingeJoint& joint, bool rebuild);

    /// Applies registrations, shape changes and transform moves to the Bullet world.
    void Sync();
    /// Makes room for this many colliders and bodies in all, registered now or later, so pooled objects
    /// coming and going allocate nothing.
    void Reserve(size_t colliders, size_t bodies);
    /// One fixed step of `dtSec`, followed by the contact and trigger callbacks it produced.
    void Step(float dtSec);
    /// Writes dynamic bodies' poses to their transforms; `remainderSec` of unsimulated time is
    /// used by interpolated and extrapolated bodies.
    void WriteTransforms(float remainderSec, float fixedDtSec);
    /// How many fixed steps the current frame still runs; kinematic moves spread over them.
    void BeginFrame(int steps, float fixedDtSec) {
        framestepsLeft_ = steps;
        fixedDtSec_ = fixedDtSec;
    }

    // Body state used by Rigidbody.
    btRigidBody* BulletBody(const Rigidbody& body) const;
    Vec3 BodyPosition(const Rigidbody& body) const;
    Quat BodyRotation(const Rigidbody& body) const;
    void QueueForce(Rigidbody& body, const Vec3& force, const Vec3& torque);
    void MoveBody(Rigidbody& body, const Vec3* worldPos, const Quat* worldRot);
    float JointAngle(const HingeJoint& joint) const;
    float JointVelocity(const HingeJoint& joint) const;

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const { return (layerMasks_[layerA & 31] >> (layerB & 31)) & 1u; }

    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit, int layerMask);
    int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits, int layerMask);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask);

    uint64_t stepCount() const { return stepCount_; }
    size_t colliderCount() const;
    size_t bodyCount() const;
    /// Pairs currently touching or overlapping (entered and not yet exited).
    size_t activePairCount() const;

    // Used by the Bullet callbacks.
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool QueryAccepts(const btCollisionObject* object, int childIndex, int layerMask) const;
    void FillHit(const btCollisionObject* object, int childIndex, const btVector3& point, const btVector3& normal, float distance,
                 RaycastHit& hit) const;
    /// What Bullet last worked out for an object that has not moved since: its bounds and, for a kinematic
    /// body, the speeds it measured standing still. A step hands them out again instead of working them out.
    struct StillMemo {
        btTransform boundsAt = btTransform::getIdentity();
        btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
        bool boundsKnown = false;
        btTransform speedAt = btTransform::getIdentity();
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
        btScalar speedStep = 0;
        bool speedKnown = false;
    };
    /// The memo of a collider's or body's Bullet object; null for any other.
    StillMemo* MemoOf(const btCollisionObject& object);
    /// While set (engine shutdown), removals end pairs without calling anyone.
    void SetQuiet(bool quiet) { quiet_ = quiet; }

private:
    static constexpr uint32_t NONE = UINT32_MAX;

    struct ColliderRec {
        Collider* collider = nullptr;
        uint32_t body = NONE;
        /// Index among the body's compound children; -1 for standalone objects.
        int childIndex = -1;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
        std::shared_ptr<const MeshData> mesh;
        std::unique_ptr<btCollisionObject> object;
        btTransform offset = btTransform::getIdentity();
        ColliderShapeDesc desc;
        /// The object's scale the shape was made for, and the scale it has now.
        Vec3 constructedScale{0};
        Vec3 builtScale{0};
        uint64_t seenChange = UINT64_MAX;
        /// The object's parent when it found its body; a new parent may mean a new body.
        const GameObject* parent = nullptr;
        int layer = 0;
        bool trigger = false;
        bool attachDirty = true;
        bool inWorld = false;
        /// Its pairs are ending because it goes away; it hears none of those exits itself.
        bool removing = false;
        bool unregistering = false;
        StillMemo memo;
    };
    struct BodyRec {
        Rigidbody* rigidbody = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
        std::vector<uint32_t> solids;
        std::vector<uint32_t> triggers;
        /// The Bullet body's frame (its centre of mass) in the object's unscaled frame. A body of
        /// one collider uses that collider's shape directly, so swept collision tests work for it.
        btTransform bodyOffset = btTransform::getIdentity();
        bool usesCompound = true;
        /// Its one collider moved on its own once: it keeps a compound so such moves stay cheap.
        bool colliderMoves = false;
        /// A kinematic move that came from MovePosition, so the transform follows the body.
        bool kinematicFromMove = false;
        btVector3 inertiaPerMass{0.1f, 0.1f, 0.1f};
        btTransform moveTarget = btTransform::getIdentity();
        btTransform previous = btTransform::getIdentity();
        btTransform current = btTransform::getIdentity();
        btTransform kinematicStart = btTransform::getIdentity();
        btTransform kinematicTarget = btTransform::getIdentity();
        int kinematicSteps = 0;
        int kinematicDone = 0;
        btVector3 force{0, 0, 0};
        btVector3 torque{0, 0, 0};
        btVector3 velocityBeforeStep{0, 0, 0};
        uint64_t seenChange = UINT64_MAX;
        int layer = 0;
        bool structureDirty = true;
        bool propsDirty = true;
        bool inWorld = false;
        bool moved = false;
        StillMemo memo;
    };
    struct JointRec {
        HingeJoint* joint = nullptr;
        /// The hinge holds the bodies together and keeps the limits; the second constraint, free on
        /// every axis, only adds the spring and the motor (Bullet's own limits on it lock the axis).
        std::unique_ptr<btHingeConstraint> hinge;
        std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
        uint32_t bodyA = NONE;
        uint32_t bodyB = NONE;
        /// The hinge frame in each object's own frame, fixed when the joint is first built.
        btTransform frameInObjectA = btTransform::getIdentity();
        btTransform frameInObjectB = btTransform::getIdentity();
        bool framesSet = false;
        bool frameDirty = true;
        bool drivesDirty = true;
        bool warned = false;
    };
    /// One collider pair the world has seen touch; `a` < `b`.
    struct Pair {
        uint32_t a = 0;
        uint32_t b = 0;
        bool trigger = false;
        bool enteredA = false;
        bool enteredB = false;
        bool finished = false;
        /// Seen in the latest step; otherwise it ends there.
        bool touching = false;
        int contact = -1;
        uint64_t key() const { return (uint64_t(a) << 32) | b; }
    };
    struct ContactSet {
        uint32_t a = 0;
        uint32_t b = 0;
        bool trigger = false;
        int count = 0;
        std::array<btVector3, 4> pointOnA;
        std::array<btVector3, 4> normalOnB;
        std::array<float, 4> distance;
        btVector3 velocityA{0, 0, 0};
        btVector3 velocityB{0, 0, 0};
        uint64_t key() const { return (uint64_t(a) << 32) | b; }
    };
    enum class Event { Enter, Stay, Exit };

    template <typename Rec>
    static uint32_t Allocate(std::vector<Rec>& records, std::vector<uint32_t>& freeList);

    // Structure.
    void AttachCollider(uint32_t slot);
    void DetachCollider(uint32_t slot);
    void BuildShape(ColliderRec& rec, const Vec3& scale);
    bool Rescale(ColliderRec& rec, const Vec3& scale);
    void AddStandalone(uint32_t slot);
    void RemoveStandalone(ColliderRec& rec);
    void RebuildBody(uint32_t slot);
    void ApplyBodyProps(BodyRec& rec);
    void RemoveBodyFromWorld(BodyRec& rec);
    void AddBodyToWorld(BodyRec& rec);
    void BuildJoint(uint32_t slot);
    void DestroyJoint(JointRec& rec);
    void ApplyJointDrives(JointRec& rec);
    void ReAddEverything();
    void ApplyStructure();
    uint32_t OwnerBodyOf(const Collider& collider) const;
    void MarkSubtreeForAttach(const GameObject& root);

    // Poses.
    btTransform ObjectPose(const Transform& t) const;
    btTransform BodyPoseFor(const BodyRec& rec) const;
    btTransform ColliderWorldPose(const ColliderRec& rec) const;
    void SyncTransforms();
    void WriteBody(BodyRec& rec, const btTransform& pose);
    void RefreshSeen(BodyRec& rec);

    // Contacts.
    void GatherContacts();
    void UpdatePairs();
    void DispatchPairs();
    /// One side of a pair as it stood before any callback of the current dispatch ran.
    struct Side {
        Collider* collider = nullptr;
        Rigidbody* rigidbody = nullptr;
    };
    Side SideOf(uint32_t colliderSlot) const;
    void Dispatch(size_t pairIndex, Event event, bool removal);
    void Send(const Side& self, const Side& other, bool trigger, const ContactSet* contacts, bool selfIsA, Event event);
    void EndPairsOf(uint32_t colliderSlot, bool bothHear);
    void CompactPairs();
    uint32_t ColliderAt(const btCollisionObject* object, int childIndex) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
    std::unique_ptr<btSphereShape> castSphere_;

    std::vector<ColliderRec> colliders_;
    std::vector<uint32_t> freeColliders_;
    std::vector<BodyRec> bodies_;
    std::vector<uint32_t> freeBodies_;
    std::vector<JointRec> joints_;
    std::vector<uint32_t> freeJoints_;

    std::vector<Pair> pairs_;
    std::vector<Pair> pairsNext_;
    std::vector<ContactSet> contacts_;
    std::vector<ContactSet> contactsSorted_;
    std::vector<std::pair<uint64_t, uint32_t>> contactOrder_;

    std::array<uint32_t, 32> layerMasks_;
    Vec3 gravity_{0, -9.81f, 0};
    uint64_t stepCount_ = 0;
    int framestepsLeft_ = 0;
    float fixedDtSec_ = 1.0f / 60.0f;
    bool quiet_ = false;
    int dispatchDepth_ = 0;
    bool pairsNeedCompact_ = false;
    bool structureDirty_ = true;
    bool everythingDirty_ = false;
};

}  // namespace zk
