#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"

namespace zk {

class RectTransform;

/// A scroll view: dragging moves `content` inside `viewport` (the scroll rect's own rectangle when null); on
/// release the content keeps its speed and slows down (inertia), and it never leaves the viewport's bounds.
class ScrollRect : public Component, public PointerHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    /// Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;
    /// Normalised position whenever the content moved.
    Event<Vec2> OnValueChanged;

    void LateUpdate() override;

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    /// Canvas units per second.
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }
    /// 0 at the left/bottom end, 1 at the right/top end, per axis.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 t);

private:
    RectTransform& View();
    /// The range the content's anchored position may take on each axis.
    void Bounds(Vec2& lo, Vec2& hi);
    void MoveContent(Vec2 delta);
    float ScaleFactor();
    Vec2 velocity_{0, 0};
    bool dragging_ = false;
};

}  // namespace zk
