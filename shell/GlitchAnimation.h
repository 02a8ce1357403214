#pragma once
#include "platform/core/Component.h"

namespace zk {

/// Flickers two mirrored glitch images of the title: every `frequency` seconds one of them is mirrored, in turn.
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
