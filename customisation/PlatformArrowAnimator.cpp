/*
 * Takes the arrow's resting position in `Awake`, then starts one endless ping-pong tween between
 * it and an offset point.
 */
#include "customisation/PlatformArrowAnimator.h"

#include "platform/core/Tween.h"
#include "platform/ui/RectTransform.h"

namespace zk {

void PlatformArrowAnimator::Awake() {
    startPos = RectOf(gameObject()).anchoredPosition();
    // With the defaults, an arrow resting at y = 100 bobs between 100 and 112.
    targetPos = startPos + direction * animationDistance;
}

void PlatformArrowAnimator::OnEnable() {
    // A stored id means the tween already exists.
    if (animId != -1) return;
    RectTransform* rect = &RectOf(gameObject());
    animId = static_cast<int64_t>(
        Tween::Value(&gameObject(), startPos, targetPos, timing, [rect](Vec2 v) { rect->SetAnchoredPosition(v); })
            .SetEase(easing)
            .SetDelay(delayTiming)
            .SetRepeat(-1)
            .SetPingPong()
            .id());
}

}  // namespace zk
