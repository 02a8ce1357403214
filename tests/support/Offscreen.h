#pragma once
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace zk::testing {

inline constexpr const char* NEEDS_OFFSCREEN_GL = "offscreen GL is needed: install libegl-mesa0 and libgl1-mesa-dri";

/// Real GL without a display: SDL's offscreen driver on Mesa's EGL and llvmpipe. Check `drawing()` on the result.
inline RenderSystem* AddOffscreenRenderer(Engine& engine, int width, int height, bool gles = false) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return engine.AddSystem(std::make_unique<RenderSystem>(
        RenderOptions{.headless = true, .offscreen = true, .width = width, .height = height, .screenshotPath = {}, .gles = gles}));
}

/// The colour at a pixel of the last drawn frame (origin bottom-left); clear outside the frame.
inline Color PixelAt(RenderSystem& render, int x, int y) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(render.ReadScreenPixels(rgba, w, h));
    if (x < 0 || y < 0 || x >= w || y >= h) return Color::Clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

}  // namespace zk::testing
