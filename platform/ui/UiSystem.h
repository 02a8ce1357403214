#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDraw.h"

#include <memory>
#include <vector>

namespace zk {

class Canvas;
class Component;
class Engine;
class Graphic;

/// Runs the interface each frame: before any Update it lays the canvases out, hit-tests new touches front to
/// back and sends press, click and drag events, claiming every finger that lands on the interface
/// (`Input::ClaimFinger`) so game code never steers with it; after LateUpdate it builds the frame's triangles and
/// hands them to the render sink. Works without a renderer.
class UiSystem : public EngineSystem {
public:
    /// Adds the system to the engine (once) and returns it.
    static UiSystem& Install(Engine& engine);
    /// The installed system of the running engine, or null.
    static UiSystem* current();

    ~UiSystem() override;
    /// Where frames are drawn. Install picks the renderer's 2D pass when a render system runs; null draws nothing.
    void SetRenderSink(UiRenderSink* sink) { sink_ = sink; }
    /// Builds the frame and hands it to the sink (the renderer calls this right before its 2D pass).
    void SubmitFrame();
    /// Builds the frame's triangles even without a sink (tests and benchmarks look at them).
    void SetBuildWithoutSink(bool build) { buildWithoutSink_ = build; }
    const UiDrawList& drawList() const { return drawList_; }

    /// The front-most graphic that takes a touch at this screen point, or null.
    Graphic* Raycast(Vec2 screenPos);
    /// Lays every canvas out now (the system does it each frame before input and before drawing).
    void LayoutAll();
    /// Builds the draw list now.
    void BuildDrawList();
    /// One graphic as the interface draws it: the screen clip of the masks above it and the alpha of its groups.
    struct Entry {
        Graphic* graphic;
        Rect clip;
        bool clipped;
        float alpha;
        bool blocks;
        Canvas* canvas;
    };
    /// Every graphic drawn now, back to front, laid out afresh (layout checks read it).
    const std::vector<Entry>& CollectDrawn() {
        LayoutAll();
        Collect();
        return entries_;
    }

    /// Finger travel in screen pixels before a press turns into a drag.
    float dragThresholdPx = 10.0f;

    /// How much larger than its own size every text is drawn (1 to `MAX_TEXT_SCALE`); a text grows into the room
    /// its rectangle has and never below its own size. Changing it lays every text out again in the next frame.
    float textScale() const { return textScale_; }
    void SetTextScale(float scale);
    /// The running system's text scale, 1 without one.
    static float CurrentTextScale();
    static constexpr float MAX_TEXT_SCALE = 1.5f;

    /// A control that takes touches now, with the screen rectangle its touches land in: its graphic's own, grown
    /// about its centre to `Density::MIN_TOUCH_DP` in each dimension where it is smaller.
    struct TouchTarget {
        Graphic* graphic;
        Rect screenRect;
        /// Screen pixels per canvas unit of its canvas.
        float scaleFactor;
        /// Part of it lies outside the mask above it (an entry scrolled half out of its list).
        bool cutByMask;
    };
    /// Every control of the screen-space canvases that would take a touch now, front to back.
    std::vector<TouchTarget> TouchTargets();

    void BeforeUpdate() override;
    void Render() override;
    void OnShutdown() override;

private:
    struct Pointer {
        int fingerId = 0;
        Ref<Component> press;
        Ref<Component> drag;
        PointerEventData data;
    };
    void Collect();
    /// `parentRect` is the rectangle of the object's parent (empty when it has none), or null to look it up.
    void CollectTree(Canvas* canvas, GameObject& object, float alpha, bool blocks, const Rect* clip, bool root,
                     const RectTransform::LocalRect* parentRect);
    bool Contains(const Entry& entry, Vec2 screenPos) const;
    bool TakesTouches(const Entry& entry) const;
    /// The grown rectangle of a control's graphic, or nothing when the graphic is no control's.
    bool TouchRect(const Entry& entry, Rect& out) const;
    void HandleTouches();
    Graphic* RaycastCollected(Vec2 screenPos);
    Pointer* FindPointer(int fingerId);

    std::vector<Entry> entries_;
    std::vector<Pointer> pointers_;
    std::vector<Touch> touchScratch_;
    UiDrawList drawList_;
    UiRenderSink* sink_ = nullptr;
    std::unique_ptr<UiRenderSink> ownSink_;
    bool submitter_ = false;
    bool buildWithoutSink_ = false;
    uint64_t seenLayoutVersion_ = UINT64_MAX;
    float textScale_ = 1.0f;
};

/// The nearest component at or above `object` that takes this part of a gesture.
PointerHandler* FindPressHandler(GameObject* object, Component** owner);
PointerHandler* FindDragHandler(GameObject* object, Component** owner);

}  // namespace zk
