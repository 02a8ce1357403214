#pragma once
#include "platform/core/Component.h"

namespace zk {

class Image;

/// The glowing outline round one of the prize panel's buttons and its numbered attention animations.
class PrizeButtonOutline : public Component {
public:
    enum Animation : int { PULSE = 0, BLINK = 1, ANIMATION_COUNT = 2 };

    /// The outline image (its object shows and hides with the button).
    Image* outline = nullptr;

    void SetShown(bool shown);
    /// Starts animation `number`; false when the outline has no animation of that number.
    bool Play(int number);
    void Stop();
    /// The animation playing, -1 for none.
    int playing() const { return playing_; }

private:
    int playing_ = -1;
};

}  // namespace zk
