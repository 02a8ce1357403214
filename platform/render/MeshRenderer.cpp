/*
 * Keeps the mesh's world-space box cached, rebuilding it when the transform's change count or the
 * mesh's local box differs from the last call.
 */
#include "platform/render/MeshRenderer.h"

namespace zk {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
    // An empty mesh reports no bounds, so visibility skips this renderer.
    if (!mesh_ || mesh_->indexCount() == 0) return false;
    const Bounds& local = mesh_->bounds();
    const uint64_t change = transform().changeCount();
    if (change != boundsChange_ || local.min != boundsFrom_.min || local.max != boundsFrom_.max) {
        worldBounds_ = Bounds::Transformed(local, transform().localToWorldMatrix());
        boundsFrom_ = local;
        boundsChange_ = change;
    }
    out = worldBounds_;
    return true;
}

}  // namespace zk
