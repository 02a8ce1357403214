#pragma once
#include "platform/core/Application.h"
#include "platform/core/Component.h"

namespace zk {

class RectTransform;

/// Fits a panel's lower and upper edges to the screen's safe area, letting it overlap a notch by up to
/// `topOverlap` pixels and the bottom edge by `bottomOverlap`.
class NotchFix : public Component {
public:
    float topOverlap = 0.0f;
    float bottomOverlap = 0.0f;
    RectTransform* rectTransform = nullptr;
    /// The edges' offsets in screen pixels, computed when the panel starts.
    float topOffset = 0.0f;
    float bottomOffset = 0.0f;
    Rect safeArea;

    /// Once the canvas knows its scale: the offsets from the safe area, applied to the panel's edges.
    void Start() override;

    /// The two offsets for a safe area on a screen `screenHeight` pixels high: (bottom, top).
    static Vec2 Offsets(const Rect& safe, float screenHeight, float topOverlap, float bottomOverlap);
};

}  // namespace zk
