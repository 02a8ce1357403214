#pragma once
#include "platform/physics/Collider.h"

namespace zk {

/// An axis-aligned box in the object's space, scaled with the object.
class BoxCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& localPos);
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& size);

    ColliderShapeDesc Describe() const override;

private:
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
};

}  // namespace zk
