/*
 * Moves a panel's lower and upper edges to the safe area once, in Start, and keeps its left and
 * right edges. Offsets works in screen pixels; Start divides by the canvas scale and turns the
 * edges into a size and an anchored position.
 */
#include "shell/NotchFix.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace zk {

// With a screen of 2400, a safe area from y 60 with height 2220, and overlaps of 50 and 20, the
// result is bottom 40 and top -70, which is 70 pixels below the upper edge.
Vec2 NotchFix::Offsets(const Rect& safe, float screenHeight, float topOverlapPx, float bottomOverlapPx) {
    const float bottom = safe.y - bottomOverlapPx;
    // Capped at the real inset: an overlap of 200 over an inset of 120 gives a top offset of 0,
    // not one above the screen.
    const float top = std::min(topOverlapPx, std::max(screenHeight - safe.y - safe.height, 0.0f));
    return {bottom, safe.height - screenHeight + safe.y + top};
}

void NotchFix::Start() {
    if (!rectTransform) rectTransform = &RectOf(gameObject());
    safeArea = Application::safeArea();
    const Vec2 offsets = Offsets(safeArea, static_cast<float>(Application::screenHeight()), topOverlap, bottomOverlap);
    bottomOffset = offsets.x;
    topOffset = offsets.y;

    // Offsets are pixels; the panel's canvas may draw its units larger or smaller than pixels.
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    RectTransform& rect = *rectTransform;
    const Vec2 pivot = rect.pivot();
    const Vec2 size = rect.sizeDelta();
    const Vec2 position = rect.anchoredPosition();
    // The horizontal edges are worked out from the present size and pivot, so they come out
    // unchanged.
    const Vec2 offsetMin{position.x - size.x * pivot.x, bottomOffset / scale};
    const Vec2 offsetMax{position.x + size.x * (1.0f - pivot.x), topOffset / scale};
    const Vec2 newSize = offsetMax - offsetMin;
    rect.SetSizeDelta(newSize);
    rect.SetAnchoredPosition(offsetMin + newSize * pivot);
}

}  // namespace zk
