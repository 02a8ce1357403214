/*
 * Stores a box's centre and size, reports every set through ShapeChanged even if the value is the
 * same, and describes the result.
 */
#include "platform/physics/BoxCollider.h"

namespace zk {

void BoxCollider::SetCenter(const Vec3& localPos) {
    center_ = localPos;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

ColliderShapeDesc BoxCollider::Describe() const {
    ColliderShapeDesc d;
    d.shape = ColliderShape::Box;
    d.center = center_;
    d.size = size_;
    return d;
}

}  // namespace zk
