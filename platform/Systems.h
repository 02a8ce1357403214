#pragma once
#include <string>

namespace zk {

class Engine;

/// What the platform layer needs to know to set itself up for one run.
struct PlatformOptions {
    bool headless = false;
    int windowWidth = 540;
    int windowHeight = 960;
    /// Headless runs can still render offscreen (SDL_VIDEODRIVER=offscreen) for screenshots and pixel tests.
    bool renderOffscreen = false;
    std::string screenshotPath;
    std::string audioWavPath;
};

/// Adds the window, physics, rendering, animation, audio and tween systems to the engine, in frame order.
/// False (with a logged reason) when the window cannot be opened.
bool InstallPlatformSystems(Engine& engine, const PlatformOptions& options);

}  // namespace zk
