/*
 * Keeps a sphere's local centre and radius, reports each change through ShapeChanged, and hands
 * both out as a shape description on request.
 */
#include "platform/physics/SphereCollider.h"

namespace zk {

void SphereCollider::SetCenter(const Vec3& localPos) {
    center_ = localPos;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShapeDesc SphereCollider::Describe() const {
    ColliderShapeDesc d;
    d.shape = ColliderShape::Sphere;
    d.center = center_;
    d.radius = radius_;
    return d;
}

}  // namespace zk
