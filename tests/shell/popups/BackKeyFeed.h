#pragma once
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"

namespace zk::testing {

/// Strokes the back key (down and up) at the start of the next frame, as the window does when Escape is pressed and
/// let go; `down` and `up` feed the two halves on their own.
class BackKeyFeed : public EngineSystem {
public:
    static BackKeyFeed* Install(Engine& engine) { return engine.AddSystem(std::make_unique<BackKeyFeed>()); }
    void BeforeUpdate() override {
        if (pending || down) Input::PressKey(Key::Back);
        if (pending || up) Input::ReleaseKey(Key::Back);
        pending = down = up = false;
    }
    bool pending = false;
    bool down = false;
    bool up = false;
};

}  // namespace zk::testing
