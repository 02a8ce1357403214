/*
 * Maps a value range onto anchors along one axis and maps a pointer position back to a value.
 * Presses and drags go through SetFromScreen to a fraction from 0 to 1, then join the programmatic
 * setters in Set, which clamps, rounds, redraws and notifies. The fill and handle are moved
 * through their anchors alone, so they follow the size of their parent rectangle without another
 * call.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"

#include <cmath>

namespace zk {

void Slider::Start() { UpdateVisuals(); }

float Slider::normalizedValue() const { return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // The bounds are sorted first because std::clamp needs low before high, so a range with
    // minValue above maxValue still works.
    float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) clamped = std::round(clamped);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even for an unchanged value, since the range or direction may have been altered since
    // the last call.
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (fillRect) {
        Vec2 lo = fillRect->anchorMin(), hi = fillRect->anchorMax();
        // Only the slider's own axis is changed. At t = 0.25 a reversed slider fills from 0.75 to
        // 1 and puts its handle at 0.75.
        lo[axis] = reversed ? 1.0f - t : 0.0f;
        hi[axis] = reversed ? 1.0f : t;
        fillRect->SetAnchors(lo, hi);
    }
    if (handleRect) {
        Vec2 lo = handleRect->anchorMin(), hi = handleRect->anchorMax();
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handleRect->SetAnchors(lo, hi);
    }
}

void Slider::SetFromScreen(Vec2 screenPos) {
    RectTransform& r = RectOf(gameObject());
    Vec2 local;
    if (!r.ScreenToLocal(screenPos, local)) return;
    const RectTransform::LocalRect rect = r.rect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    // A slider without extent has no position to read and would divide by zero.
    if (rect.size[axis] <= 0) return;
    float t = Mathf::Clamp01((local[axis] - rect.min[axis]) / rect.size[axis]);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromScreen(e.position);
}

}  // namespace zk
