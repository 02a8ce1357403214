#pragma once
#include "platform/core/Singleton.h"

namespace zk {

/// The `--autoplay` player of the tutorial's later steps: once the tutorial pointer has shown a control for a
/// moment, it taps the control under the hand's target, as a person who follows the hand would; on the pinball
/// table it pulls the plunger and works both flippers until a prize is won.
class TutorialPointerBot : public Singleton<TutorialPointerBot> {
public:
    /// How long the hand points before the bot taps: a slide or two, as a person takes to see it.
    static constexpr float LOOK_SECONDS = 1.2f;

    void Awake() override;
    void Update() override;

private:
    static constexpr int PLUNGER_FINGER = 21;
    static constexpr int LEFT_FINGER = 22;
    static constexpr int RIGHT_FINGER = 23;
    void FollowPointer();
    void PlayTable();
    static constexpr float RELAUNCH_SECONDS = 1.5f;
    float pointedFor_ = 0;
    float pullWait_ = 0;
    int pullFrames_ = -1;
    int flipFrames_ = 0;
    bool flipping_ = false;
};

}  // namespace zk
