/*
 * Holds the measurements of a round collider; accepted changes go through ShapeChanged, which
 * alerts the physics world if the collider is registered, and Describe packs the current values.
 */
#include "platform/physics/AxialCollider.h"

#include "platform/core/Log.h"

namespace zk {

void AxialCollider::SetCenter(const Vec3& localPos) {
    center_ = localPos;
    ShapeChanged();
}

void AxialCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void AxialCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void AxialCollider::SetDirection(int axis) {
    // Checked before storing, so a bad index neither changes the axis nor triggers an update.
    if (axis < 0 || axis > 2) {
        Log::Warning("Collider on '{}': direction {} is not 0, 1 or 2; keeping {}.", name(), axis, direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ColliderShapeDesc AxialCollider::Describe() const {
    ColliderShapeDesc d;
    d.shape = shape_;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    d.direction = direction_;
    return d;
}

}  // namespace zk
