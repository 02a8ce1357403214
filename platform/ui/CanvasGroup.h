#pragma once
#include "platform/core/Component.h"
#include "platform/core/Tween.h"

#include <cstdint>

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

    /// `For` for one object that asks every frame: the groups above it are found once and found again only
    /// after a group comes or goes or an object changes parent; their settings are read live on every call.
    class Link {
    public:
        Effective For(const GameObject& object);

    private:
        friend class CanvasGroup;
        const CanvasGroup* nearest_ = nullptr;
        uint64_t seen_ = UINT64_MAX;
    };

    CanvasGroup();
    ~CanvasGroup() override;
    CanvasGroup(const CanvasGroup&) = delete;
    CanvasGroup& operator=(const CanvasGroup&) = delete;

private:
    /// The settings from this group up, starting from `nearest` (null: no group above).
    static Effective Combine(const CanvasGroup* nearest);
    const CanvasGroup* Above() const;
    mutable Link above_;
};

}  // namespace zk
