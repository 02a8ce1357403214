#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>

namespace zk {

class Rigidbody;
struct MeshData;

enum class ColliderShape { Box, Sphere, Capsule, Cylinder, Mesh };

/// Everything the physics world needs to build one collider's shape, in the collider's own space.
struct ColliderShapeDesc {
    ColliderShape shape = ColliderShape::Box;
    Vec3 center{0};
    Vec3 size{1};
    float radius = 0.5f;
    float height = 2.0f;
    /// 0 = x, 1 = y, 2 = z: the long axis of capsules and cylinders.
    int direction = 1;
    std::shared_ptr<const MeshData> mesh;
    bool convex = false;
};

/// Base of every collider. A collider joins the body of the nearest Rigidbody on its object or a
/// parent; without one it is static. Triggers report overlaps and never push anything.
class Collider : public Component {
public:
    ~Collider() override;
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShapeDesc Describe() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Subclasses call this when a size or centre changes, so the shape is rebuilt.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    /// The physics world's record of this collider while it is registered.
    uint32_t physicsSlot_ = UINT32_MAX;
};

}  // namespace zk
