#pragma once
#include "platform/core/Component.h"

namespace zk {

class Image;
class RectTransform;

/// The marks of a replay over the climb: a "Replay" badge with a pulsing dot and the way out. It takes no touches,
/// so the recorded ones reach the screens below as they did; the player's own reach the way out through `RunReplay`.
class ReplayBadge : public Component {
public:
    /// Called once at creation: builds the canvas, the badge and the way out from the layout "replay".
    void Awake() override;
    /// Called every frame: the badge's dot pulses on real time, so the replay's own clock never shows in it.
    void Update() override;

    /// Where a tap leaves the replay.
    RectTransform* exitArea = nullptr;

private:
    Image* dot_ = nullptr;
    float pulseSeconds_ = 1.0f;
};

}  // namespace zk
