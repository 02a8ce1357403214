/*
 * Turns anchors, pivot and size delta into a local rectangle and keeps the Transform in step with
 * the anchor point. The anchored position is not stored: it is the local position minus
 * lastReference_, the anchor point of the last sync. The anchor setters therefore sync under the
 * old anchors first, which absorbs a pending parent change, then store the new ones, raise
 * layoutVersion_ and sync again. Sizes are worked out on demand by asking up the parent chain, or
 * handed down from parent to child through UpdateLayoutIn.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace zk {

RectTransform& RectOf(GameObject& object) {
    if (auto* r = GetComponentExact<RectTransform>(object)) return *r;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    ++layoutVersion_;
    SyncAnchor();
}

// Looks at the direct parent only, so an object without a RectTransform in between cuts the
// element off from the rectangles above it.
RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? GetComponentExact<RectTransform>(*p) : nullptr;
}

Vec2 RectTransform::AnchorReference(Vec2 parentMin, Vec2 parentSize) const {
    const Vec2 lo = parentMin + parentSize * anchorMin_;
    const Vec2 hi = parentMin + parentSize * anchorMax_;
    return lo + (hi - lo) * pivot_;
}

void RectTransform::SyncAnchor() {
    RectTransform* parent = isRoot_ ? nullptr : parentRect();
    SyncAnchorIn(parent ? parent->rect() : LocalRect{});
}

void RectTransform::SyncAnchorIn(const LocalRect& parentRect) {
    const Vec2 ref = AnchorReference(parentRect.min, parentRect.size);
    // Moving by the difference keeps whatever offset the transform has: if the reference goes from
    // 50 to 80, a local x of 60 becomes 90 and the anchored x stays 10.
    if (referenceKnown_ && ref != lastReference_) {
        Vec3 p = transform().localPosition();
        p.x += ref.x - lastReference_.x;
        p.y += ref.y - lastReference_.y;
        transform().SetLocalPosition(p);
    } else if (!referenceKnown_) {
        // A fresh element sits at its anchor point.
        Vec3 p = transform().localPosition();
        // The position set before the first sync is taken as an offset from the anchor point, so
        // it becomes the anchored position.
        transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, p.z});
    }
    lastReference_ = ref;
    referenceKnown_ = true;
}

void RectTransform::UpdateLayout() { SyncAnchor(); }

RectTransform::LocalRect RectTransform::UpdateLayoutIn(const LocalRect& parentRect) {
    SyncAnchorIn(isRoot_ ? LocalRect{} : parentRect);
    return RectIn(parentRect.size);
}

void RectTransform::SetAnchorMin(Vec2 a) {
    SyncAnchor();
    anchorMin_ = a;
    ++layoutVersion_;
    SyncAnchor();
}

void RectTransform::SetAnchorMax(Vec2 a) {
    SyncAnchor();
    anchorMax_ = a;
    ++layoutVersion_;
    SyncAnchor();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SyncAnchor();
    anchorMin_ = min;
    anchorMax_ = max;
    ++layoutVersion_;
    SyncAnchor();
}

void RectTransform::SetPivot(Vec2 p) {
    // The anchored position is kept, so the rectangle moves around its new pivot like a designer expects.
    const Vec2 anchored = anchoredPosition();
    pivot_ = p;
    ++layoutVersion_;
    SyncAnchor();
    SetAnchoredPosition(anchored);
}

Vec2 RectTransform::anchoredPosition() {
    SyncAnchor();
    const Vec3 p = transform().localPosition();
    return Vec2(p.x, p.y) - lastReference_;
}

void RectTransform::SetAnchoredPosition(Vec2 a) {
    SyncAnchor();
    const Vec3 p = transform().localPosition();
    transform().SetLocalPosition({lastReference_.x + a.x, lastReference_.y + a.y, p.z});
}

// With a centred pivot the position is the midpoint of the two offsets. In a parent 200 wide,
// offsets 10 and -30 give a size delta of -40 and a position of -10: the panel is 160 wide and
// spans 10 to 170. Right and top insets are therefore negative offsets.
void RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
    SetPivot({0.5f, 0.5f});
    SetAnchors({0, 0}, {1, 1});
    sizeDelta_ = offsetMax - offsetMin;
    ++layoutVersion_;
    SetAnchoredPosition((offsetMin + offsetMax) * 0.5f);
}

void RectTransform::Place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotPoint) {
    SetAnchors(anchor, anchor);
    SetPivot(pivotPoint);
    // Both anchors are the same point, so their span is zero and the size delta is the whole size.
    sizeDelta_ = size;
    ++layoutVersion_;
    SetAnchoredPosition(anchoredPos);
}

void RectTransform::FitToSafeArea() {
    const Rect safe = Application::safeArea();
    const float w = static_cast<float>(std::max(1, Application::screenWidth()));
    const float h = static_cast<float>(std::max(1, Application::screenHeight()));
    SetPivot({0.5f, 0.5f});
    // The fractions are fixed at the time of the call, so a later change of the safe area or
    // screen size needs another call.
    SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
    sizeDelta_ = {0, 0};
    ++layoutVersion_;
    SetAnchoredPosition({0, 0});
}

RectTransform::LocalRect RectTransform::rect() {
    if (isRoot_) return RectIn(Vec2(0, 0));
    RectTransform* parent = parentRect();
    // Without a parent rectangle the anchors' span is zero and the size is just sizeDelta_.
    return RectIn(parent ? parent->rect().size : Vec2(0, 0));
}

RectTransform::LocalRect RectTransform::RectIn(Vec2 parentSize) const {
    const Vec2 size = isRoot_ ? rootSize_ : parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The origin is the pivot: a size of 200 by 100 with pivot (0.5, 0) has its minimum at (-100,
    // 0).
    return LocalRect{-pivot_ * size, size};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() {
    const LocalRect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.min.x, r.min.y, 0}), t.TransformPoint({r.min.x, r.max().y, 0}),
            t.TransformPoint({r.max().x, r.max().y, 0}), t.TransformPoint({r.max().x, r.min.y, 0})};
}

bool RectTransform::ScreenToLocal(Vec2 screenPos, Vec2& localOut) {
    // Screen-space canvases map world x/y to screen pixels, so the screen point is a ray along z.
    const Mat4 inv = transform().worldToLocalMatrix();
    const Vec4 o = inv * Vec4(screenPos.x, screenPos.y, 0, 1);
    const Vec4 d = inv * Vec4(0, 0, 1, 0);
    // The ray runs parallel to the element's plane here. It counts as a hit only when it already
    // lies in that plane, and dividing by d.z below would blow up.
    if (std::fabs(d.z) < 1e-6f) {
        if (std::fabs(o.z) > 1e-4f) return false;
        localOut = {o.x, o.y};
        return true;
    }
    // Solves o.z + d.z * t = 0, the point where the ray crosses the local plane z = 0.
    const float t = -o.z / d.z;
    localOut = {o.x + d.x * t, o.y + d.y * t};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPos) {
    Vec2 local;
    return ScreenToLocal(screenPos, local) && rect().Contains(local);
}

}  // namespace zk
