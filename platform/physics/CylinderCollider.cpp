/*
 * Stores a cylinder's centre, measurements and axis, passes accepted changes on through
 * ShapeChanged, and copies the current values into a Cylinder description.
 */
#include "platform/physics/CylinderCollider.h"

#include "platform/core/Log.h"

namespace zk {

void CylinderCollider::SetCenter(const Vec3& localPos) {
    center_ = localPos;
    ShapeChanged();
}

void CylinderCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CylinderCollider::SetDirection(int axis) {
    // Only 0, 1 and 2 get through; passing -1 while direction_ is 2 logs a warning and keeps z.
    if (axis < 0 || axis > 2) {
        Log::Warning("CylinderCollider on '{}': direction {} is not 0, 1 or 2; keeping {}.", name(), axis, direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ColliderShapeDesc CylinderCollider::Describe() const {
    ColliderShapeDesc d;
    d.shape = ColliderShape::Cylinder;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    d.direction = direction_;
    return d;
}

}  // namespace zk
