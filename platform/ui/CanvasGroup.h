#pragma once
#include "platform/core/Component.h"
#include "platform/core/Tween.h"

namespace zk {

/// Opacity and touch settings for an element and everything below it. Settings cascade: alpha multiplies down
/// the tree, and a group that is not interactable or does not block touches switches that off for its children,
/// unless a child group sets `ignoreParentGroups`.
class CanvasGroup final : public Component, public AlphaTweenTarget {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float tweenAlpha() const override { return alpha; }
    void SetTweenAlpha(float a) override { alpha = a; }

    /// The combined settings of every group from `object` up to its canvas.
    struct Effective {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effective For(const GameObject& object);

    CanvasGroup();
    ~CanvasGroup() override;
    CanvasGroup(const CanvasGroup&) = delete;
    CanvasGroup& operator=(const CanvasGroup&) = delete;
};

}  // namespace zk
