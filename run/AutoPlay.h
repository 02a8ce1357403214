#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <vector>

namespace zk {

class Collider;

/// The outline of one solid collider as seen on the screen: its box projected onto the lane plane.
struct ScreenShape {
    std::array<Vec2, 8> points{};
    int count = 0;
    Vec2 min{0}, max{0};

    /// Lowest and highest y of the shape between x = a and x = b; false when it does not reach there.
    bool SpanInSlabX(float a, float b, float& lowY, float& highY) const;
    /// Leftmost and rightmost x of the shape between y = a and y = b; false when it does not reach there.
    bool SpanInSlabY(float a, float b, float& lowX, float& highX) const;
    /// The convex outline of a local box (centre, half size) under a world matrix, seen along z.
    static ScreenShape FromBox(const Mat4& localToWorld, const Vec3& center, const Vec3& halfSize);
};

/// The `--autoplay` player: it looks at the solid obstacles on the live sheets ahead of the hero, the way
/// a person reads the screen, and drags one finger to the clearest reachable column, lifting it to
/// wait when everything close ahead is blocked.
class AutoPlay : public Component {
public:
    /// Set from the command line before the scene "Main" is built.
    static inline bool enabled = false;
    static constexpr int FINGER_ID = 11;

    void Update() override;
    void OnDisable() override;

    /// Picks the lane x to steer to, or returns false to lift the finger. `shapes` are the obstacles in view.
    static bool Choose(const std::vector<ScreenShape>& shapes, Vec2 hero, float radius, float xBound, float speed,
                       float& laneX);

private:
    void ReadObstacles();
    void CollectColliders(GameObject& object);
    void Press(Vec2 screen);
    void Release();

    std::vector<Collider*> colliders_;
    std::vector<ScreenShape> shapes_;
    bool down_ = false;
    float releasedFor_ = 0;
    float bestHeight_ = -1000.0f;
};

}  // namespace zk
