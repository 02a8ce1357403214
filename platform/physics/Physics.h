#pragma once
#include "platform/core/Math.h"

#include <limits>
#include <vector>

namespace zk {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    /// The body the hit collider belongs to, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

/// Queries and settings of the running physics world (the engine's PhysicsSystem). Without one,
/// queries find nothing and settings are ignored, each with a warning.
class Physics {
public:
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int ALL_LAYERS = ~0;
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    static Vec3 gravity();
    static void SetGravity(const Vec3& gravity);

    /// Colliders on layers `a` and `b` pass through each other and report nothing.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// The nearest solid collider on a layer in `layerMask` along the ray; triggers are skipped.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        int layerMask = DEFAULT_RAYCAST_LAYERS);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS);
    /// Every solid collider along the ray, nearest first, into `hits` (cleared first); returns the count.
    static int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                          int layerMask = DEFAULT_RAYCAST_LAYERS);
    /// Sweeps a sphere along the ray; `hit.distance` is how far its centre travelled.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS);

    /// Applies transform moves and collider changes to the world now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace zk
