#pragma once
#include "platform/core/EngineSystem.h"

#include <functional>
#include <vector>

namespace zk::testing {

/// Feeds queued touches at the start of the next frame, after the frame's input reset, where a window or a script
/// would, so the interface sees them; a touch queued while the feed runs waits for the frame after.
class TouchFeed : public EngineSystem {
public:
    std::vector<std::function<void()>> next;
    void BeforeUpdate() override {
        auto now = std::move(next);
        next.clear();
        for (auto& fn : now) fn();
    }
};

}  // namespace zk::testing
