#pragma once
#include "platform/core/Singleton.h"

namespace zk {

/// The `--autoplay` player of the tutorial's later steps: once the tutorial pointer has shown a control for a
/// moment, it taps the control under the hand's target, as a person who follows the hand would.
class TutorialPointerBot : public Singleton<TutorialPointerBot> {
public:
    /// How long the hand points before the bot taps: a slide or two, as a person takes to see it.
    static constexpr float LOOK_SECONDS = 1.2f;

    void Awake() override;
    void Update() override;

private:
    float pointedFor_ = 0;
};

}  // namespace zk
