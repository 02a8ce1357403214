/*
 * Takes in geometry and makes it consistent before it is drawn: whole triangles with valid
 * indices, one normal and one uv per vertex, and matching bounds. Each replacement ends by raising
 * the version, so a cached GPU copy can be recognised as stale.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"
#include "platform/render/MeshBuilder.h"

namespace zk {

Mesh::Mesh(MeshData data) { SetData(std::move(data)); }

std::shared_ptr<Mesh> Mesh::Create(MeshData data) { return std::make_shared<Mesh>(std::move(data)); }

void Mesh::SetData(MeshData data) {
    data_ = std::move(data);
    // An index past the vertices would make the GPU read outside the buffer: such triangles go.
    const size_t vertexCount = data_.positions.size();
    size_t kept = 0, dropped = 0;
    for (size_t i = 0; i + 2 < data_.indices.size(); i += 3) {
        const uint32_t a = data_.indices[i], b = data_.indices[i + 1], c = data_.indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            ++dropped;
            continue;
        }
        // Compacts in place: kept never passes i, so no unread index is overwritten.
        data_.indices[kept++] = a;
        data_.indices[kept++] = b;
        data_.indices[kept++] = c;
    }
    // Leftover indices count as one broken triangle: 8 indices hold two triangles and one
    // remainder.
    dropped += data_.indices.size() % 3 != 0 ? 1 : 0;
    data_.indices.resize(kept);
    if (dropped > 0) Log::Warning("A mesh of {} vertices had {} broken triangles; they are left out.", vertexCount, dropped);
    if (data_.normals.size() != data_.positions.size()) Meshes::ComputeNormals(data_);
    data_.uvs.resize(data_.positions.size(), Vec2(0));
    data_.Bounds(bounds_.min, bounds_.max);
    MarkChanged();
}

Bounds Bounds::Transformed(const Bounds& local, const Mat4& m) {
    // Centre and extents avoid transforming eight corners one by one.
    const Vec3 c = Vec3(m * Vec4(local.center(), 1.0f));
    const Vec3 e = local.size() * 0.5f;
    Vec3 extent(0);
    // glm indexes the column first, so this sums absolute values along a matrix row; a quarter
    // turn about z swaps the x and y extents.
    for (int row = 0; row < 3; ++row)
        extent[row] = std::fabs(m[0][row]) * e.x + std::fabs(m[1][row]) * e.y + std::fabs(m[2][row]) * e.z;
    return {c - extent, c + extent};
}

}  // namespace zk
