#pragma once
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <memory>

namespace zk {

/// Draws a mesh with the object's transform. Renderers that share a mesh and a material are drawn
/// together in one instanced call.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    /// Convenience: a mesh of this renderer's own.
    void SetMesh(MeshData data) { mesh_ = Mesh::Create(std::move(data)); }

    bool GetWorldBounds(Bounds& out) const override;

private:
    std::shared_ptr<Mesh> mesh_;
    // The last world bounds with what they were made from: most renderers stand still between frames.
    mutable Bounds worldBounds_;
    mutable Bounds boundsFrom_;
    mutable uint64_t boundsChange_ = UINT64_MAX;
};

}  // namespace zk
