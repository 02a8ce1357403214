#pragma once
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Tween.h"

#include <array>

namespace zk {

/// A rectangle laid out inside its parent's rectangle. `anchorMin`/`anchorMax` are fractions of the parent's
/// rectangle; `sizeDelta` is what the size adds to the anchors' span; `anchoredPosition` places the pivot relative
/// to the anchors' reference point. The object's Transform stays the truth for the position, so tweens that move
/// the transform move the rectangle; a parent resize shifts the transform by the change of the anchor point.
class RectTransform final : public Component, public SizeTweenTarget {
public:
    /// A rectangle in this element's local space (origin at its pivot).
    struct LocalRect {
        Vec2 min{0, 0};
        Vec2 size{0, 0};
        Vec2 max() const { return min + size; }
        Vec2 center() const { return min + size * 0.5f; }
        bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    };

    void Awake() override;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 a);
    void SetAnchorMax(Vec2 a);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 p);
    void SetSizeDelta(Vec2 s) {
        if (s != sizeDelta_) ++layoutVersion_;
        sizeDelta_ = s;
    }

    Vec2 anchoredPosition();
    void SetAnchoredPosition(Vec2 a);
    /// Stretches to the parent with these insets (left/bottom and right/top), as a panel filling its parent does.
    void Stretch(Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0});
    /// Anchored at one point of the parent with a fixed size.
    void Place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotPoint = {0.5f, 0.5f});
    /// Anchors this element to the screen's safe area (it should be a direct child of a screen-space canvas).
    void FitToSafeArea();

    /// The rectangle in local space; the parent's layout is brought up to date first.
    LocalRect rect();
    Vec2 size() { return rect().size; }
    /// The four corners in world space (screen pixels on a screen-space canvas): bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners();
    /// World point to this element's local plane; false when the element is seen edge-on.
    bool ScreenToLocal(Vec2 screenPos, Vec2& localOut);
    /// Whether the screen point lies in the rectangle.
    bool ContainsScreenPoint(Vec2 screenPos);

    /// A root rectangle (a canvas) has no parent rectangle: its size is set here and its anchors are ignored.
    void SetRootSize(Vec2 size) {
        if (size != rootSize_ || !isRoot_) ++layoutVersion_;
        rootSize_ = size;
        isRoot_ = true;
    }
    bool isRoot() const { return isRoot_; }
    RectTransform* parentRect() const;

    /// Keeps the transform at the anchor point after the parent's size changed.
    void UpdateLayout();
    /// The same with the parent's rectangle already known (a walk down the tree), which is what `rect()` of the
    /// parent gives; returns this element's rectangle, as `rect()` does, for its children.
    LocalRect UpdateLayoutIn(const LocalRect& parentRect);

    Vec2 tweenSize() const override { return sizeDelta_; }
    void SetTweenSize(const Vec2& s) override { SetSizeDelta(s); }

    /// Counts changes that may move elements: sizes, anchors, pivots and elements coming into view.
    /// The interface lays its panels out again only when it moved on.
    static uint64_t layoutVersion() { return layoutVersion_; }
    void OnEnable() override { ++layoutVersion_; }

private:
    Vec2 AnchorReference(Vec2 parentMin, Vec2 parentSize) const;
    void SyncAnchor();
    void SyncAnchorIn(const LocalRect& parentRect);
    LocalRect RectIn(Vec2 parentSize) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 lastReference_{0, 0};
    bool referenceKnown_ = false;
    bool isRoot_ = false;
    Vec2 rootSize_{0, 0};
    static inline uint64_t layoutVersion_ = 0;
};

/// The rectangle component of an object, added when missing.
RectTransform& RectOf(GameObject& object);

}  // namespace zk
