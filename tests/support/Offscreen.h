#pragma once
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

#include <cstdlib>
#include <memory>

namespace zk::testing {

inline constexpr const char* NEEDS_OFFSCREEN_GL = "offscreen GL is needed: install libegl-mesa0 and libgl1-mesa-dri";

/// Real GL without a display: SDL's offscreen driver on Mesa's EGL and llvmpipe. Check `drawing()` on the result.
inline RenderSystem* AddOffscreenRenderer(Engine& engine, int width, int height, bool gles = false) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return engine.AddSystem(std::make_unique<RenderSystem>(RenderOptions{
        .headless = true, .offscreen = true, .width = width, .height = height, .screenshotPath = {}, .gles = gles}));
}

}  // namespace zk::testing
