#pragma once
#include "platform/core/MeshData.h"
#include "platform/render/GpuResource.h"
#include "platform/render/RenderTypes.h"

#include <memory>

namespace zk {

/// Geometry a renderer draws: MeshData plus its bounds and an optional vertex colour array.
/// Shared between renderers through `std::shared_ptr<Mesh>`; editing it changes every user.
class Mesh : public GpuResource {
public:
    Mesh() = default;
    explicit Mesh(MeshData data);
    static std::shared_ptr<Mesh> Create(MeshData data);

    const MeshData& data() const { return data_; }
    /// Replaces the geometry; missing normals are computed and missing uvs are zero.
    void SetData(MeshData data);
    const Bounds& bounds() const { return bounds_; }
    size_t vertexCount() const { return data_.positions.size(); }
    size_t indexCount() const { return data_.indices.size(); }

private:
    MeshData data_;
    Bounds bounds_;
};

}  // namespace zk
