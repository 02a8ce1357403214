/*
 * Stores a mesh and a convex flag, reports every change through ShapeChanged, and hands both on in
 * Describe.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/MeshData.h"

namespace zk {

void MeshCollider::SetSharedMesh(std::shared_ptr<const MeshData> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

// Copies the mesh, so later edits to the caller's data don't show.
void MeshCollider::SetMesh(const MeshData& mesh) { SetSharedMesh(std::make_shared<const MeshData>(mesh)); }

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

ColliderShapeDesc MeshCollider::Describe() const {
    ColliderShapeDesc d;
    d.shape = ColliderShape::Mesh;
    d.mesh = mesh_;
    d.convex = convex_;
    return d;
}

}  // namespace zk
