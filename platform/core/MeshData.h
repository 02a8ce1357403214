#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace zk {

/// Triangle geometry on the CPU: what procedural meshes produce, renderers upload and mesh
/// colliders read. Triangles wind counter-clockwise seen from outside.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;

    /// Axis-aligned bounds of the positions in mesh space.
    void Bounds(Vec3& min, Vec3& max) const {
        if (positions.empty()) {
            min = max = Vec3(0);
            return;
        }
        min = max = positions[0];
        for (const Vec3& p : positions) {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
    }
};

}  // namespace zk
