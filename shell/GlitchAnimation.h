#pragma once
#include "platform/core/Component.h"

namespace zk {

/// Flickers the title's two see-through glitch copies: every `frequency` seconds one of them, in turn, jumps to the
/// other side of the opaque title by its small offset.
/// The flicker quickens as the battery drains.
class GlitchAnimation : public Component {
public:
    GameObject* glitch = nullptr;
    GameObject* subGlitch = nullptr;
    /// Seconds between flips; set from the battery state when first enabled (kept in state Universal).
    float frequency = 0.1f;
    float timer = 0.0f;
    int stage = 0;

    /// The first time: picks the flip rate of the battery's state.
    void OnEnable() override;
    void Update() override;

private:
    bool enabledOnce_ = false;
};

}  // namespace zk
