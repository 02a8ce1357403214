#pragma once
#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

/// A straight wall of the table between two points of the board.
struct TableWall {
    Vec2 from{0};
    Vec2 to{0};
    float thickness = 0.3f;
    /// Share of the ball's incoming speed it keeps off this wall.
    float bounce = 0.35f;
};

/// A curved wall approximated by straight pieces; angles in degrees, counter-clockwise from +x.
struct TableArc {
    Vec2 center{0};
    float radius = 1.0f;
    float fromDegrees = 0.0f;
    float toDegrees = 90.0f;
    int segments = 8;
    float thickness = 0.3f;
    float bounce = 0.35f;
};

/// A round post; `kick` > 0 makes it push the ball away at least that fast.
struct TablePost {
    Vec2 position{0};
    float radius = 0.25f;
    float kick = 0.0f;
};

struct FlipperConfig {
    std::string name;
    bool left = true;
    Vec2 pivot{0};
    float length = 2.0f;
    float baseRadius = 0.3f;
    float tipRadius = 0.16f;
    /// Direction of the flipper at rest, degrees from pointing inwards; negative points down.
    float restAngle = -28.0f;
    /// Spring targets in degrees; set past the limits, the spring holds the flipper firmly at them.
    float restPosition = -15.0f;
    float pressedPosition = 70.0f;
    /// The swing's range in degrees.
    float limitMin = 0.0f;
    float limitMax = 56.0f;
    float flipperStrength = 40000.0f;
    float flipperDamper = 20.0f;
    float mass = 20.0f;
};

struct BumperKind {
    float radius = 0.6f;
    uint32_t maxTimesHit = 3;
    float kick = 9.0f;
    std::vector<Vec2> slots;
};

struct PlungerConfig {
    /// Centre of the plunger head's top face.
    Vec2 position{5.3f, -3.0f};
    float width = 0.9f;
    /// How far the head sinks on a full pull and rises past rest on the release.
    float pullDepth = 0.8f;
    float overshoot = 0.5f;
    float pullPower = 24.0f;
    float maxPull = 1.2f;
    /// Longest pull counted, in full pulls, so a launch stays inside what the walls can stop.
    float maxPercent = 2.0f;
    /// Ball height (board space) at which the release lets go of the ball.
    float launchHeight = -2.45f;
    float releaseSeconds = 0.12f;
};

struct PoseConfig {
    Vec3 position{0};
    Vec3 eulerAngles{0};
    float fieldOfView = 60.0f;
};

struct TableCameraConfig {
    PoseConfig full;
    PoseConfig starting;
    /// The following pose's height is added to the followed ball's.
    PoseConfig following;
    float minPinballY = -4.0f;
    float maxPinballY = 15.8f;
    float smoothTime = 0.025f;
};

struct PumpConfig {
    Vec2 position{-4.2f, -3.4f};
    Vec3 pumpStartSca{1, 1, 1};
    Vec3 pumpEndSca{1.15f, 0.6f, 1.15f};
    Vec3 pumpStartPos{0, 0.55f, 0};
    Vec3 pumpEndPos{0, 0.25f, 0};
    float idleSeconds = 2.7f;
    int extraBalls = 5;
    float extraBallInterval = 5.0f;
    float spawnDelay = 5.0f;
};

/// Layout and tuning of the table, read from assets/pinball/table.json over these defaults.
struct PinballTableConfig {
    Vec3 gravity{0, -14.0f, 0};
    float ballRadius = 0.35f;
    float ballMass = 1.0f;
    float ballDrag = 0.05f;
    /// Highest speed a ball may have; a safety net against passing through walls.
    float maxBallSpeed = 60.0f;
    std::vector<TableWall> walls;
    std::vector<TableArc> arcs;
    std::vector<TablePost> posts;
    std::vector<FlipperConfig> flippers;
    BumperKind smallBumper;
    BumperKind bigBumper;
    PlungerConfig plunger;
    /// The lane gate shuts once a ball passes the sensor at the top of the launch lane.
    TableWall laneGate;
    Vec2 laneSensorCenter{5.3f, 11.4f};
    Vec2 laneSensorSize{1.0f, 0.4f};
    Vec2 drainCenter{0.0f, -3.9f};
    Vec2 drainSize{9.0f, 0.5f};
    /// Where a drained main ball is put back: above the plunger.
    Vec2 laneReturn{5.3f, 0.0f};
    PumpConfig pump;
    TableCameraConfig camera;
    /// One colour per case type (green, yellow, red, multi).
    std::array<Color, 4> caseColors{};
    std::array<Color, 4> floorColors{};
    std::array<Color, 4> pumpColors{};

    /// The built-in table, playable when the file is missing.
    static PinballTableConfig Defaults();
    /// Reads `path` over the defaults; every bad entry is described in `errors` and keeps its default.
    static PinballTableConfig Load(const std::string& path, std::vector<std::string>& errors);
    static PinballTableConfig Parse(std::string_view text, const std::string& fileName, std::vector<std::string>& errors);
};

}  // namespace zk
