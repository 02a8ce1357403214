#pragma once
#include "platform/core/Application.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Offscreen.h"

namespace zk::testing {

/// A headless engine that draws with real GL into a 270 × 480 screen (half the reference), restoring the
/// ordinary 540 × 960 screen after. A fixture's own SetUp returns when this one failed (`HasFatalFailure`).
class PixelTest : public EngineTest {
protected:
    static constexpr int W = 270;
    static constexpr int H = 480;

    void SetUp() override {
        EngineTest::SetUp();
        render = AddOffscreenRenderer(engine(), W, H);
        ASSERT_TRUE(render->drawing()) << NEEDS_OFFSCREEN_GL;
        Application::SetScreenSize(W, H);
        Application::SetSafeArea({0, 0, W, H});
    }
    void TearDown() override {
        EngineTest::TearDown();
        Application::SetScreenSize(540, 960);
        Application::SetSafeArea({0, 0, 540, 960});
    }
    Color At(int x, int y) { return PixelAt(*render, x, y); }

    RenderSystem* render = nullptr;
};

}  // namespace zk::testing
