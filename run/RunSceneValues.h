#pragma once
#include "customisation/ColorManager.h"
#include "run/CameraMovement.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// The moving backdrop of the climb: a glowing circuit over the lane's back plate and a far wall of panels.
struct RunBackdrop {
    /// Opacity of the circuit's tracks, kept low so obstacles and coins stay the brightest things in view.
    float glowOpacity = 0.24f;
    /// World units one repeat of the circuit covers.
    float glowTileSize = 7.5f;
    /// The wall's distance behind the lane, one panel's width and height, and the share of the climb it rides up with.
    float wallDistance = 16.0f;
    Vec2 wallTileSize{36.0f, 160.0f};
    float wallShare = 0.9f;
    /// Panels made with the scene, so no climb a player makes has to build one mid-run.
    int wallTilesAhead = 2;
    /// Tiles made hidden with the scene beyond those, so a long climb builds none.
    int wallTilesPrepared = 30;
};

/// The numbers a designer tunes for the scene "Main": lane, hero, camera poses, fog and palettes.
struct RunSceneValues {
    float xBound = 2.5f;
    int continueNumberLimit = 3;
    float maxBank = 270.0f;
    Vec3 bankAxis{0, 0, -0.1f};
    float heroRadius = 0.32f;
    float triggerRadius = 0.38f;
    float magnetRadius = 3.0f;
    float cameraMovementRange = 3.0f;
    FogValues gameFog{13, 18};
    CameraPose startPose;
    std::vector<CameraPose> runningPoses;
    std::vector<CameraPose> boostPoses;
    std::vector<ColorPalette> palettes;
    RunBackdrop backdrop;

    /// Reads the file; false with every problem in `errors` ("<file>: <field>: <reason>").
    static bool Load(const std::string& path, RunSceneValues& out, std::vector<std::string>& errors);
    /// Reads the text of `file`; every number must lie in its sane range.
    static bool Parse(const std::string& file, std::string_view text, RunSceneValues& out, std::vector<std::string>& errors);
};

}  // namespace zk
