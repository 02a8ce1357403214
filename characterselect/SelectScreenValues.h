#pragma once
#include "characterselect/CustomSelectTypes.h"
#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// A camera or model pose set with the screen: position and Euler angles in degrees.
struct ScreenPose {
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};
};

/// What the character select screen is set with: its theme buttons and camera poses and carousel spacing ("select/screen.json").
struct SelectScreenValues {
    std::vector<ThemeSelect> themes;
    ScreenPose zoomedOutCam{{0, 0.7f, 7.4f}, {8, 180, 0}};
    ScreenPose zoomedInCam{{0, -1.5f, 5.2f}, {-10, 180, 0}};
    struct Carousel {
        Vec3 selectedPlatformPosition{0, 0, 0};
        float platformDistance = 3.0f;
    } carousel;
    /// Behind the platforms: a wall of grid tiles, and further back a circuit that streams down with the beat.
    struct Backdrop {
        Vec3 gridCentre{0, 1.5f, -6.0f};
        /// A few large tiles, each showing a square of cells, keep the wall to a handful of renderers.
        float gridTileSize = 7.8f;
        int gridCellsPerTile = 3;
        int gridTilesX = 3;
        int gridTilesY = 3;
        float streamDistance = -10.0f;
        Vec2 streamSize{40.0f, 28.0f};
        /// World units one repeat of the circuit covers as it streams.
        float streamTileSize = 8.0f;
    } backdrop;

    /// Reads the file over the defaults; damaged entries are reported in `errors` and skipped.
    static SelectScreenValues Load(const std::string& path, std::vector<std::string>& errors);
    static SelectScreenValues Parse(const std::string& file, std::string_view text, std::vector<std::string>& errors);
};

}  // namespace zk
