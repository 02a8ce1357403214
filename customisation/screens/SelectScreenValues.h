#pragma once
#include "customisation/screens/CustomSelectTypes.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace zk {

/// A camera or model pose set with the screen: position and Euler angles in degrees.
struct ScreenPose {
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};
    float scale = 1.0f;
};

/// What the character select screen is set with: its theme buttons and camera poses ("select/screen.json").
struct SelectScreenValues {
    std::vector<ThemeSelect> themes;
    ScreenPose zoomedOutCam{{0, 1.6f, -7.5f}, {8, 0, 0}};
    ScreenPose zoomedInCam{{0, 1.9f, -4.2f}, {12, 0, 0}};
    ScreenPose showcase{{0, 0, 0}, {0, 180, 0}, 1.6f};

    /// Reads the file over the defaults; damaged entries are reported in `errors` and skipped.
    static SelectScreenValues Load(const std::string& path, std::vector<std::string>& errors);
    static SelectScreenValues Parse(const std::string& text, std::vector<std::string>& errors);
};

}  // namespace zk
