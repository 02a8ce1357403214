#pragma once
#include "platform/core/EngineSystem.h"

namespace zk {

class Engine;

/// Evaluates every enabled animator after Update and the frame's routines, so parameters set there
/// take effect in the same frame.
class AnimationSystem : public EngineSystem {
public:
    /// Adds the system once.
    static void Install(Engine& engine);
    void AfterUpdate() override;
};

}  // namespace zk
