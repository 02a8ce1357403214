#include "platform/render/MeshRenderer.h"

namespace zk {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
    if (!mesh_ || mesh_->indexCount() == 0) return false;
    out = Bounds::Transformed(mesh_->bounds(), transform().localToWorldMatrix());
    return true;
}

}  // namespace zk
