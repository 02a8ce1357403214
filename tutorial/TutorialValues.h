#pragma once
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace zk {

/// What the tutorial scene is set with ("assets/tutorial/tutorial.json"); a missing or broken entry keeps its
/// default, with a log line.
struct TutorialValues {
    std::vector<float> safeSpots{0, 6, 13, 19};
    /// The six instruction texts' labels; the last is the one a death replaces.
    std::vector<std::string> instructionLabels{"tutorialMove",    "tutorialBattery", "tutorialObstacles",
                                               "tutorialRelease", "tutorialPortal",  "tutorialObstaclesFailed"};
    Vec2 batteryLargeScale{2.4f, 2.4f};
    Vec2 batteryLargeAnchoredPosition{0, -600};
    /// Where the lesson's coins hang, from the camera rig, and how large they are drawn.
    Vec3 batteryCoinsOffset{0, -4.1f, 0};
    float batteryCoinsScale = 2.0f;
    /// The drag hand's fingertip from the hero's start, its size and its sway.
    Vec3 dragHandOffset{0.75f, -0.85f, -0.6f};
    float dragHandSize = 1.1f;
    float dragSwayX = 0.9f;
    float dragSwaySeconds = 0.9f;

    static TutorialValues Load(const std::string& path);
};

}  // namespace zk
