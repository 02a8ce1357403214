/*
 * Stores a capsule's centre, measurements and axis, passes accepted changes on through
 * ShapeChanged, and copies the current values into a Capsule description.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"

namespace zk {

void CapsuleCollider::SetCenter(const Vec3& localPos) {
    center_ = localPos;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // A rejected axis leaves the shape alone: passing 3 while direction_ is 1 logs a warning and
    // keeps y.
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider on '{}': direction {} is not 0, 1 or 2; keeping {}.", name(), axis, direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ColliderShapeDesc CapsuleCollider::Describe() const {
    ColliderShapeDesc d;
    d.shape = ColliderShape::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    d.direction = direction_;
    return d;
}

}  // namespace zk
