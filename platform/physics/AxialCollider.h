#pragma once
#include "platform/physics/Collider.h"

namespace zk {

/// A round collider along `direction` (0 = x, 1 = y, 2 = z): the common part of capsules and cylinders.
class AxialCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& localPos);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// The full length along `direction` (for a capsule, including its caps).
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ColliderShapeDesc Describe() const override;

protected:
    explicit AxialCollider(ColliderShape shape) : shape_(shape) {}

private:
    ColliderShape shape_;
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace zk
