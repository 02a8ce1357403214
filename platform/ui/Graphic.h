#pragma once
#include "platform/core/Component.h"
#include "platform/core/Tween.h"
#include "platform/ui/UiDraw.h"

namespace zk {

class RectTransform;

/// What a graphic needs to know to draw itself this frame.
struct UiDrawContext {
    /// Alpha of the canvas groups above it.
    float alpha = 1.0f;
    const Rect* clip = nullptr;
    /// Canvas units to screen pixels (text rasterises at the final pixel size).
    float scaleFactor = 1.0f;
    /// A world-space canvas: vertices stay world positions, drawn depth-tested in the scene.
    bool world = false;
    /// The player's text scale (`UiSystem::textScale`).
    float textScale = 1.0f;
};

/// Base of everything the interface draws (images, texts): a colour and whether it catches touches.
class Graphic : public Component, public ColorTweenTarget {
public:
    Color color = Color::White();
    /// Whether touches stop at this graphic (and go to the controls above it).
    bool raycastTarget = true;

    void Awake() override;
    RectTransform& rectTransform() const { return Rt(); }

    /// Appends this graphic's triangles in screen space.
    void Populate(UiDrawList& list, const UiDrawContext& context);
    /// Whether a touch at this screen point (already inside the rectangle) counts; images with an alpha filter refine it.
    virtual bool AcceptsTouchAt(Vec2 screenPos) { return true; }

    Color tweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }

protected:
    virtual void OnPopulate(UiDrawList& list, const UiDrawContext& context) = 0;
    /// Local point to screen pixels (or to the world for world-space canvases).
    Vec3 ToScreen(Vec2 localPos) const;
    /// The rectangle, found (or added) on first use so a graphic works before its Awake.
    RectTransform& Rt() const;
    const UiDrawContext* context_ = nullptr;
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace zk
