#pragma once
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"

namespace zk::testing {

/// Presses the back key at the start of the next frame, as the window does when Escape goes down.
class BackKeyFeed : public EngineSystem {
public:
    static BackKeyFeed* Install(Engine& engine) { return engine.AddSystem(std::make_unique<BackKeyFeed>()); }
    void BeforeUpdate() override {
        if (!pending) return;
        Input::PressKey(Key::Back);
        pending = false;
    }
    bool pending = false;
};

}  // namespace zk::testing
