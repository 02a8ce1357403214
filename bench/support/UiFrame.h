#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiBatchSink.h"
#include "platform/ui/UiSystem.h"

namespace zk::bench {

/// A headless engine whose interface submits each frame's draw list to a sink, as the renderer would.
struct UiFrame {
    UiFrame() { ui.SetRenderSink(&sink); }
    UiFrame(const UiFrame&) = delete;
    UiFrame& operator=(const UiFrame&) = delete;

    Engine engine{EngineConfig{.headless = true}};
    UiSystem& ui = UiSystem::Install(engine);
    UiBatchSink sink;
    Scene& scene = engine.scenes().targetScene();
};

}  // namespace zk::bench
