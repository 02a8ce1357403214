#include "platform/ui/ScrollRect.h"

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace zk {

RectTransform& ScrollRect::View() { return viewport ? *viewport : RectOf(gameObject()); }

float ScrollRect::ScaleFactor() {
    const Vec3 s = View().transform().lossyScale();
    return std::fabs(s.x) > 1e-6f ? std::fabs(s.x) : 1.0f;
}

void ScrollRect::Bounds(Vec2& lo, Vec2& hi) {
    // The content's edges may not come inside the viewport's; a content smaller than the view stays put.
    const RectTransform::LocalRect view = View().rect();
    const RectTransform::LocalRect c = content->rect();
    const Vec2 pos = content->anchoredPosition();
    const Vec3 local = content->transform().localPosition();
    // View rectangle in the content's parent space (the content is normally the viewport's child).
    Vec2 viewMin = view.min, viewMax = view.max();
    if (content->gameObject().parent() != &View().gameObject()) {
        const Vec3 a = content->transform().parent()->InverseTransformPoint(View().transform().TransformPoint({viewMin, 0}));
        const Vec3 b = content->transform().parent()->InverseTransformPoint(View().transform().TransformPoint({viewMax, 0}));
        viewMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
        viewMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    const Vec2 offset = pos - Vec2(local.x, local.y);  // anchored minus local position
    for (int axis = 0; axis < 2; ++axis) {
        const float cmin = c.min[axis], cmax = c.max()[axis];
        // Local position range: content min ≤ view min and content max ≥ view max.
        float loLocal = viewMax[axis] - cmax;
        float hiLocal = viewMin[axis] - cmin;
        // A content smaller than the view rests at its start: the left edge, or the top edge of a list.
        if (loLocal > hiLocal) loLocal = hiLocal = axis == 0 ? viewMin[axis] - cmin : viewMax[axis] - cmax;
        lo[axis] = loLocal + offset[axis];
        hi[axis] = hiLocal + offset[axis];
    }
}

void ScrollRect::MoveContent(Vec2 delta) {
    if (!content) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 lo, hi;
    Bounds(lo, hi);
    const Vec2 before = content->anchoredPosition();
    Vec2 next = glm::clamp(before + delta, lo, hi);
    for (int axis = 0; axis < 2; ++axis)
        if (next[axis] == lo[axis] || next[axis] == hi[axis]) {
            if ((delta[axis] < 0 && next[axis] == lo[axis]) || (delta[axis] > 0 && next[axis] == hi[axis])) velocity_[axis] = 0;
        }
    if (next != before) {
        content->SetAnchoredPosition(next);
        OnValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = {0, 0};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    const Vec2 delta = e.delta / ScaleFactor();
    MoveContent(delta);
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        // Smoothed, so one uneven frame does not fling the list.
        const Vec2 v = delta / dt;
        velocity_ = velocity_ == Vec2(0, 0) ? v : velocity_ * 0.5f + v * 0.5f;
    }
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    if (dragging_ || !content || velocity_ == Vec2(0, 0)) return;
    const float dt = Time::unscaledDeltaTime();
    MoveContent(velocity_ * dt);
    velocity_ *= std::pow(decelerationRate, dt);
    if (glm::length(velocity_) < 1.0f) velocity_ = {0, 0};
}

Vec2 ScrollRect::normalizedPosition() {
    if (!content) return {0, 0};
    Vec2 lo, hi;
    Bounds(lo, hi);
    const Vec2 p = content->anchoredPosition();
    Vec2 t;
    // Moving the content down (lower position) shows its upper part: 1 at the top end, as lists read.
    for (int axis = 0; axis < 2; ++axis)
        t[axis] = hi[axis] == lo[axis] ? 0.0f : (axis == 0 ? (hi[axis] - p[axis]) : (p[axis] - lo[axis])) / (hi[axis] - lo[axis]);
    t.y = 1.0f - t.y;
    return t;
}

void ScrollRect::SetNormalizedPosition(Vec2 t) {
    if (!content) return;
    Vec2 lo, hi;
    Bounds(lo, hi);
    Vec2 p = content->anchoredPosition();
    if (horizontal) p.x = hi.x - Mathf::Clamp01(t.x) * (hi.x - lo.x);
    if (vertical) p.y = lo.y + (1.0f - Mathf::Clamp01(t.y)) * (hi.y - lo.y);
    content->SetAnchoredPosition(p);
    OnValueChanged.Invoke(normalizedPosition());
}

}  // namespace zk
