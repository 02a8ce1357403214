#pragma once
#include "platform/physics/Collider.h"

namespace zk {

/// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& localPos);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShapeDesc Describe() const override;

private:
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace zk
