#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zk {

class CanvasGroup;
class RectTransform;

/// A small help window that grows out of its help button and shrinks away again.
class ExtraInstructions : public Component {
public:
    RectTransform* helpWindow = nullptr;
    CanvasGroup* group = nullptr;
    Vec2 startWindowPos{0};

    /// Called once at creation: finds the group on its object.
    void Awake() override;
    /// Called once before the first frame: hidden, out of the way of touches, its resting place noted.
    void Start() override;

    /// Grows out of `_buttonRect` (when given) to its own place, taking touches from the start.
    void Show(RectTransform* _buttonRect);
    void Hide();

private:
    void CancelTweens();
};

}  // namespace zk
