#pragma once
#include "platform/core/MeshData.h"
#include "platform/physics/Collider.h"

#include <memory>

namespace zk {

/// A collider from triangle geometry. On a moving body (or when `convex`) it uses the convex hull of
/// the points, since only static colliders can be concave.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const MeshData>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const MeshData> mesh);
    void SetMesh(const MeshData& mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    ColliderShapeDesc Describe() const override;

private:
    std::shared_ptr<const MeshData> mesh_;
    bool convex_ = false;
};

}  // namespace zk
