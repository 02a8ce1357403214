#pragma once
#include "platform/core/Math.h"

#include <cstdint>

namespace zk {

/// A half-line in world space; `direction` is unit length.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Axis-aligned box in world space.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    void Encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    /// The bounds of `local` moved by `matrix` (all eight corners, so rotation grows the box).
    static Bounds Transformed(const Bounds& local, const Mat4& matrix);
};

/// Bit masks of layers (0..31) that cameras cull by.
namespace LayerMask {
inline constexpr uint32_t EVERYTHING = 0xFFFFFFFFu;
inline constexpr uint32_t NOTHING = 0u;
constexpr uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
}  // namespace LayerMask

}  // namespace zk
