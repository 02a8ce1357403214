#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <vector>

namespace zk {

class Collider;
class ObstacleSheet;

/// The outline of one solid collider as seen on the screen: its box projected onto the lane plane.
struct ScreenShape {
    /// Columns of the lane the bot plans over.
    static constexpr int COLUMNS = 33;
    /// What `SpanInSlabX` gave for each column's band, kept with a shape that stands still so a frame need not
    /// clip it again: 0 not asked yet, 1 no span, 2 `span` holds it. The bands they are for are kept with them.
    struct ColumnSpans {
        float left = 0, step = 0, reach = 0;
        std::array<uint8_t, COLUMNS> known{};
        std::array<Vec2, COLUMNS> span{};
    };

    std::array<Vec2, 8> points{};
    int count = 0;
    Vec2 min{0}, max{0};
    /// Depth the box spans; a shape away from the lane's plane (a lowered mole) is no obstacle.
    float minZ = 0, maxZ = 0;
    /// Where `Choose` keeps this shape's column spans; none for a shape that moves.
    ColumnSpans* spans = nullptr;

    /// Lowest and highest y of the shape between x = a and x = b; false when it does not reach there.
    bool SpanInSlabX(float a, float b, float& lowY, float& highY) const;
    /// Leftmost and rightmost x of the shape between y = a and y = b; false when it does not reach there.
    bool SpanInSlabY(float a, float b, float& lowX, float& highX) const;
    /// The convex outline of a local box (centre, half size) under a world matrix, seen along z.
    static ScreenShape FromBox(const Mat4& localToWorld, const Vec3& center, const Vec3& halfSize);
    /// The convex outline of up to 16 world points, seen along z.
    static ScreenShape FromPoints(const Vec3* points, int count);
    /// The eight world corners of a local box under a matrix.
    static std::array<Vec3, 8> BoxCorners(const Mat4& localToWorld, const Vec3& center, const Vec3& halfSize);
};

/// The `--autoplay` player: it looks at the solid obstacles on the live sheets ahead of the hero, the way
/// a person reads the screen, and drags one finger to the clearest reachable column, lifting it to
/// wait when everything close ahead is blocked.
class AutoPlay : public Component {
public:
    /// Set from the command line before the scene "Main" is built.
    static inline bool enabled = false;
    static constexpr int FINGER_ID = 11;
    /// How far the finger drags the hero sideways in one frame (under the lane's anti-tunnelling step).
    static constexpr float SLIDE_PER_FRAME = 0.4f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    /// Picks the lane x to steer to, or returns false to lift the finger. `shapes` are the obstacles in view.
    static bool Choose(const std::vector<ScreenShape>& shapes, Vec2 hero, float radius, float xBound, float speed, float& laneX);

private:
    void ReadObstacles();
    void CollectColliders(GameObject& object, int depth, GameObject* block);
    void Press(Vec2 screen);
    void Release();
    void TapGameOverScreen();
    void TapStartScreen();
    /// Deals with a panel over the menu (the wheel, a prize, an offer, a popup); false when none is up.
    bool TapCoveringPanel();

    /// Between two taps a person takes a moment to read the panel.
    static constexpr float TAP_PAUSE_SECONDS = 0.4f;
    /// Every this many finished runs the bot goes back to the menu instead of restarting.
    static constexpr int MENU_EVERY_RUNS = 5;
    float tapWait_ = 0;

    /// Half the depth of the hero's body: what lies further in front or behind cannot touch it.
    static constexpr float LANE_DEPTH = 0.36f;

    /// Where each collider's corners were last frame, so moving obstacles are seen where they are going.
    struct Track {
        const Collider* collider = nullptr;
        uint64_t frame = 0;
        std::array<Vec3, 8> corners{};
        Quat rotation{1, 0, 0, 0};
        /// The outline of a part that stood still, computed from the same corners as this frame's.
        ScreenShape stillShape;
        bool stillShapeKnown = false;
        ScreenShape::ColumnSpans stillSpans;
    };
    /// Turning faster than about a degree a frame counts as spinning (cos of half the angle).
    static constexpr float SPIN_COS = 0.99996f;
    static constexpr size_t TRACK_SLOTS = 512;
    /// How far below and above the hero the bot looks (the plan covers 2 below and 7 above; parts of
    /// large blocks reach a few units from their centres).
    static constexpr float VIEW_BELOW = 6.0f;
    static constexpr float VIEW_ABOVE = 11.0f;
    /// Frames ahead a moving obstacle is extrapolated to.
    static constexpr float LEAD_FRAMES = 6.0f;
    Track& TrackOf(const Collider* collider);

    /// When each switching part (a gate's current) was last seen: just gone, its place is free to pass
    /// for a moment; gone longer, it may be back any time.
    struct Latent {
        const Collider* collider = nullptr;
        bool seenShown = false;
        bool absent = false;
        double lastShown = 0;
        /// How long it stayed away last time (a guess until seen once).
        double awaySeconds = 1.0;
    };
    static constexpr size_t LATENT_SLOTS = 1024;
    Latent& LatentOf(const Collider* collider);

    std::array<Track, TRACK_SLOTS> tracks_{};
    std::array<Latent, LATENT_SLOTS> latents_{};
    /// The solid parts of one live sheet, gathered when the sheet is filled.
    struct SheetParts {
        const ObstacleSheet* sheet = nullptr;
        const void* templateList = nullptr;
        float y = 0;
        /// Handles, so a part destroyed since (a fan's old blades) reads as gone.
        std::vector<Ref<Collider>> colliders;
        std::vector<GameObject*> blocks;
    };
    std::array<SheetParts, 4> sheetParts_{};
    std::vector<Collider*> colliders_;
    /// The pooled block each collider belongs to (its pivot), parallel to `colliders_`.
    std::vector<GameObject*> blocks_;
    float laneZ_ = 0;
    std::vector<ScreenShape> shapes_;
    bool down_ = false;
    float releasedFor_ = 0;
    float bestHeight_ = -1000.0f;
    float progressHeight_ = -1000.0f;
    float progressTime_ = 0;
    static constexpr float STALL_SECONDS = 4.5f;
};

}  // namespace zk
