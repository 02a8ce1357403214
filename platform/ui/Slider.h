#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace zk {

class RectTransform;

/// A value between `minValue` and `maxValue`, shown by a fill rectangle and an optional handle, set by pressing
/// or dragging along the slider.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    /// Stretched from the start to the value along the slider.
    RectTransform* fillRect = nullptr;
    /// Placed at the value.
    RectTransform* handleRect = nullptr;
    Event<float> OnValueChanged;

    /// A slider keeps its size under the finger, so the value follows the finger exactly.
    Slider() { pressedScale = 1.0f; }
    void Start() override;
    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromScreen(Vec2 screenPos);
    float value_ = 0.0f;
};

}  // namespace zk
