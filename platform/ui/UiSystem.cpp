/*
 * Walks the canvases into one flat list of graphics, back to front, which serves both drawing and
 * hit tests. BeforeUpdate lays the canvases out, refreshes the list when needed and turns touches
 * into press, drag and click calls. Drawing collects again, fills the draw list, uploads changed
 * atlas pages and then hands the triangles to the sink. Handlers run in the middle of touch
 * processing and may change the interface, so targets are looked up again before they are called.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Density.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBatchSink.h"

#include <algorithm>
#include <memory>

namespace zk {

namespace {

// The upright box around the four corners, so a rotated element gets a box larger than itself.
// With a canvas the corners are projected first; with null they are taken as screen positions
// already.
Rect ScreenBounds(RectTransform& r, const Canvas* canvas) {
    auto corners = r.GetWorldCorners();
    if (canvas)
        for (Vec3& c : corners) {
            Vec2 s{0, 0};
            canvas->ProjectToScreen(c, s);
            c = {s.x, s.y, 0};
        }
    Vec2 lo{corners[0].x, corners[0].y}, hi = lo;
    for (const Vec3& c : corners) {
        lo = glm::min(lo, Vec2(c.x, c.y));
        hi = glm::max(hi, Vec2(c.x, c.y));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// yield a start of 20 and a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Climbs from the object to the first active component that `pred` accepts. The search ends after
// the object that carries a canvas, so a touch in a nested canvas does not reach controls around
// it. `owner` is written only on success; callers that read it set it to null beforehand.
template <typename Pred>
PointerHandler* FindHandler(GameObject* object, Component** owner, Pred pred) {
    for (GameObject* o = object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->isActiveAndEnabled() && pred(*h)) {
                if (owner) *owner = c.get();
                return h;
            }
        }
        if (GetComponentExact<Canvas>(*o)) break;
    }
    return nullptr;
}

PointerHandler* AsHandler(const Ref<Component>& ref) {
    Component* c = ref.get();
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

}  // namespace

PointerHandler* FindPressHandler(GameObject* object, Component** owner) {
    return FindHandler(object, owner, [](const PointerHandler& h) { return h.HandlesPress(); });
}

PointerHandler* FindDragHandler(GameObject* object, Component** owner) {
    return FindHandler(object, owner, [](const PointerHandler& h) { return h.HandlesDrag(); });
}

UiSystem& UiSystem::Install(Engine& engine) {
    // Installing twice returns the first system, so its sink and submitter are set up once.
    if (auto* existing = engine.GetSystem<UiSystem>()) return *existing;
    UiSystem& ui = *engine.AddSystem(std::make_unique<UiSystem>());
    if (RenderSystem* render = RenderSystem::current(); render && render->drawing()) {
        ui.ownSink_ = std::make_unique<UiBatchSink>();
        ui.sink_ = ui.ownSink_.get();
        ui.submitter_ = true;
        // The callback keeps a reference to this system, which is why both OnShutdown and the
        // destructor take it back.
        UiBatch::Get().SetSubmitter([&ui](UiBatch&) { ui.SubmitFrame(); });
    }
    return ui;
}

UiSystem::~UiSystem() {
    if (submitter_) UiBatch::Get().SetSubmitter({});
}

UiSystem* UiSystem::current() {
    Engine* e = Engine::current();
    return e ? e->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::LayoutAll() {
    for (Canvas* canvas : Canvas::All()) canvas->FitToScreen();
}

void UiSystem::Collect() {
    entries_.clear();
    for (Canvas* canvas : Canvas::All()) {
        if (!canvas->isActiveAndEnabled()) continue;
        // A nested canvas still fades and stops blocking with the groups above it.
        GameObject* parent = canvas->gameObject().parent();
        const CanvasGroup::Effective above = parent ? CanvasGroup::For(*parent) : CanvasGroup::Effective{};
        CollectTree(canvas, canvas->gameObject(), above.alpha, above.blocksRaycasts, nullptr, true, nullptr);
    }
}

// Adds an object before its children and the children in order, so a later entry lies in front of
// an earlier one. Alpha, blocking and clip are passed down as arguments, so what one branch
// changes does not leak into its siblings. An inactive object ends its whole branch.
void UiSystem::CollectTree(Canvas* canvas, GameObject& object, float alpha, bool blocks, const Rect* clip, bool root,
                           const RectTransform::LocalRect* parentRect) {
    if (!object.activeInHierarchy()) return;
    if (!root && GetComponentExact<Canvas>(object)) return;  // a nested canvas is collected as its own root
    // Each element's rectangle is worked out once on the way down rather than again up the chain for every child.
    RectTransform::LocalRect ownRect{};
    if (auto* r = GetComponentExact<RectTransform>(object)) {
        if (parentRect) {
            ownRect = r->UpdateLayoutIn(*parentRect);
        } else {
            r->UpdateLayout();
            ownRect = r->rect();
        }
    }
    if (const auto* g = GetComponentExact<CanvasGroup>(object); g && g->enabled()) {
        // Alphas multiply on the way down: 0.5 inside 0.5 gives 0.25, while a group that ignores
        // its parents starts again at its own 0.5. Blocking needs every group on the path to
        // agree, unless one starts afresh.
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    }
    // Must outlive the calls for the children, since `clip` points to it while they run; the
    // entries take copies of the rectangle.
    Rect ownClip;
    if (GetComponentExact<RectMask>(object)) {
        const Rect bounds = ScreenBounds(RectOf(object), canvas->renderMode == Canvas::RenderMode::WorldSpace ? canvas : nullptr);
        // Nested masks only narrow the clip, so a child mask cannot show what an outer one hides.
        ownClip = clip ? Intersect(*clip, bounds) : bounds;
        clip = &ownClip;
    }
    for (const auto& c : object.components()) {
        // Every element has a rect, and many a group: neither is ever a graphic, so they are spared the cast.
        if (const Component& component = *c;
            &typeid(component) == &typeid(RectTransform) || &typeid(component) == &typeid(CanvasGroup))
            continue;
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->enabled())
            entries_.push_back({graphic, clip ? *clip : Rect{}, clip != nullptr, alpha, blocks, canvas});
    }
    for (size_t i = 0; i < object.childCount(); ++i) CollectTree(canvas, *object.GetChild(i), alpha, blocks, clip, false, &ownRect);
}

Graphic* UiSystem::Raycast(Vec2 screenPos) {
    // Game code may have opened or hidden panels since the frame began, so the answer is built afresh.
    LayoutAll();
    Collect();
    return RaycastCollected(screenPos);
}

// Asks the graphic again at the time of the touch, because a handler may have switched it off
// since the list was built.
bool UiSystem::TakesTouches(const Entry& entry) const {
    return entry.blocks && entry.graphic->raycastTarget && entry.graphic->isActiveAndEnabled();
}

// Gives the enlarged touch area of a control, or false for a graphic that gets none: one outside
// an overlay canvas or without an active selectable on its own object.
bool UiSystem::TouchRect(const Entry& entry, Rect& out) const {
    if (entry.canvas->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) return false;
    GameObject& object = entry.graphic->gameObject();
    const auto& components = object.components();
    if (std::none_of(components.begin(), components.end(),
                     [](const auto& c) { return dynamic_cast<const Selectable*>(c.get()) && c->isActiveAndEnabled(); }))
        return false;
    const Rect own = ScreenBounds(entry.graphic->rectTransform(), nullptr);
    // The minimum is in canvas units; the scale factor turns it into the pixels the bounds are in.
    const float least = Density::MinTouchCanvas() * entry.canvas->scaleFactor();
    const float width = std::max(own.width, least), height = std::max(own.height, least);
    // Grows evenly around the centre: a control 40 wide at x 200 with a minimum of 100 becomes 100
    // wide at x 170. One that is already large enough keeps its bounds.
    out = {own.x + (own.width - width) * 0.5f, own.y + (own.height - height) * 0.5f, width, height};
    if (entry.clipped) out = Intersect(out, entry.clip);
    return true;
}

// Searches from front to back in two passes: first the frontmost graphic exactly under the point,
// then, if that one leads to no press handler, the enlarged areas in front of it. Reads the list
// as last collected, so Raycast refreshes it first while touch handling relies on BeforeUpdate.
Graphic* UiSystem::RaycastCollected(Vec2 screenPos) {
    auto hit = entries_.rend();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!TakesTouches(*it)) continue;
        if (it->clipped && !it->clip.Contains(screenPos)) continue;
        if (!Contains(*it, screenPos)) continue;
        if (!it->graphic->AcceptsTouchAt(screenPos)) continue;
        hit = it;
        break;
    }
    if (hit != entries_.rend() && FindPressHandler(&hit->graphic->gameObject(), nullptr)) return hit->graphic;
    // A touch on no control goes to the nearest small control in front of what it landed on whose grown
    // rectangle holds it, so a touch on a control itself is never taken by a neighbour's margin.
    Graphic* nearest = nullptr;
    float nearestDistance = 0;
    for (auto it = entries_.rbegin(); it != hit; ++it) {
        Rect grown;
        if (!TakesTouches(*it) || !TouchRect(*it, grown) || !grown.Contains(screenPos)) continue;
        const Rect own = ScreenBounds(it->graphic->rectTransform(), nullptr);
        // How far the point lies outside on each axis, zero within the span: for a control from x
        // 100 to 140, a touch at 150 is 10 away.
        const Vec2 outside{std::max({own.x - screenPos.x, 0.0f, screenPos.x - own.x - own.width}),
                           std::max({own.y - screenPos.y, 0.0f, screenPos.y - own.y - own.height})};
        const float distance = glm::length(outside);
        // The strict comparison leaves a tie with the control found first, the one in front.
        if (!nearest || distance < nearestDistance) {
            nearest = it->graphic;
            nearestDistance = distance;
        }
    }
    // A hit without a press handler is still returned: it may lead to a drag handler, and it keeps
    // the touch from what lies behind.
    return nearest ? nearest : hit != entries_.rend() ? hit->graphic : nullptr;
}

std::vector<UiSystem::TouchTarget> UiSystem::TouchTargets() {
    LayoutAll();
    Collect();
    std::vector<TouchTarget> targets;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Rect grown;
        if (it->alpha <= 0.0f || !TakesTouches(*it) || !TouchRect(*it, grown)) continue;
        const Rect own = ScreenBounds(it->graphic->rectTransform(), nullptr);
        const Rect seen = it->clipped ? Intersect(own, it->clip) : own;
        // The last value tells whether the clip hides part of the control. The half square pixel
        // of slack absorbs rounding: of an area of 4000, a visible 3999.8 still counts as whole.
        targets.push_back({it->graphic, grown, it->canvas->scaleFactor(), seen.width * seen.height < own.width * own.height - 0.5f});
    }
    return targets;
}

void UiSystem::SetTextScale(float scale) { textScale_ = std::clamp(scale, 1.0f, MAX_TEXT_SCALE); }

float UiSystem::CurrentTextScale() {
    const UiSystem* ui = current();
    return ui ? ui->textScale_ : 1.0f;
}

bool UiSystem::Contains(const Entry& entry, Vec2 screenPos) const {
    RectTransform& r = entry.graphic->rectTransform();
    if (entry.canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) return r.ContainsScreenPoint(screenPos);
    // The projected rectangle is a convex quad: inside when on the same side of all four edges.
    const auto corners = r.GetWorldCorners();
    Vec2 q[4];
    // One corner that cannot be projected makes the whole rectangle a miss.
    for (int i = 0; i < 4; ++i)
        if (!entry.canvas->ProjectToScreen(corners[static_cast<size_t>(i)], q[i])) return false;
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        // The sign tells on which side of the edge the point lies. For a square from (0, 0) to
        // (10, 10) in counterclockwise order, (5, 5) gives 50 on all four edges, while (15, 5)
        // gives -50 on the right edge and is rejected. Zero means the point is on the edge's line
        // and decides nothing.
        const float cross = (b.x - a.x) * (screenPos.y - a.y) - (b.y - a.y) * (screenPos.x - a.x);
        if (cross == 0) continue;
        if (sign == 0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    return true;
}

UiSystem::Pointer* UiSystem::FindPointer(int fingerId) {
    for (auto& p : pointers_)
        if (p.fingerId == fingerId) return &p;
    return nullptr;
}

void UiSystem::BeforeUpdate() {
    LayoutAll();
    // The walk over every panel lays them out and serves hit tests: frames where no layout changed and no
    // touch lands or lifts skip it (drawing walks them anyway, and a fresh Raycast builds its own answer).
    bool hitTests = RectTransform::layoutVersion() != seenLayoutVersion_;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended) hitTests = true;
    if (hitTests) {
        Collect();
        // Read after Collect, whose own layout work may move the version on; an earlier reading
        // could force another walk next frame.
        seenLayoutVersion_ = RectTransform::layoutVersion();
    }
    HandleTouches();
}

void UiSystem::HandleTouches() {
    // Copied into a kept buffer: handlers may open panels or feed input while we iterate.
    touchScratch_.assign(Input::touches().begin(), Input::touches().end());
    for (const Touch& t : touchScratch_) {
        Pointer* p = FindPointer(t.fingerId);
        // A finger that hits nothing gets no pointer and is not claimed here, so its later phases
        // are passed over even if it slides onto a control.
        if (t.phase == TouchPhase::Began && !p) {
            Graphic* hit = RaycastCollected(t.position);
            if (!hit) continue;
            Input::ClaimFinger(t.fingerId);
            Pointer np;
            np.fingerId = t.fingerId;
            np.data = {t.fingerId, t.position, t.position, {0, 0}, false};
            Component* pressOwner = nullptr;
            Component* dragOwner = nullptr;
            // Press and drag targets are found separately, so a button inside a scrolling list can
            // take the press while the list takes the drag.
            PointerHandler* press = FindPressHandler(&hit->gameObject(), &pressOwner);
            FindDragHandler(&hit->gameObject(), &dragOwner);
            np.press = pressOwner;
            np.drag = dragOwner;
            // Stored before the handler runs, and the handler gets the local copy, so the call
            // does not depend on the pointer list staying as it is.
            pointers_.push_back(np);
            if (press) press->OnPointerDown(np.data);
            continue;
        }
        if (!p) continue;
        Input::ClaimFinger(t.fingerId);
        const Vec2 delta = t.position - p->data.position;
        p->data.delta = delta;
        p->data.position = t.position;
        if (t.phase == TouchPhase::Moved || (t.phase != TouchPhase::Began && delta != Vec2(0, 0))) {
            // Measured from where the finger landed, not from the last position, so a slow drag of
            // many small steps still passes the threshold.
            if (!p->data.dragging && AsHandler(p->drag) && glm::length(t.position - p->data.pressPosition) > dragThresholdPx) {
                p->data.dragging = true;
                // A drag taken by another component releases the pressed one and forgets it, so
                // lifting the finger later does not click it.
                if (p->press.get() != p->drag.get()) {
                    if (PointerHandler* press = AsHandler(p->press)) press->OnPointerUp(p->data);
                    p->press.reset();
                }
                if (PointerHandler* drag = AsHandler(p->drag)) drag->OnBeginDrag(p->data);
            }
            if (p->data.dragging)
                if (PointerHandler* drag = AsHandler(p->drag)) drag->OnDrag(p->data);
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Copied and removed before any handler is told, so the code below no longer needs the
            // stored pointer.
            const Pointer done = *p;
            std::erase_if(pointers_, [&](const Pointer& q) { return q.fingerId == done.fingerId; });
            if (done.data.dragging) {
                if (PointerHandler* drag = AsHandler(done.drag)) drag->OnEndDrag(done.data);
                // One component that takes both press and drag was not released when the drag
                // began, so it gets its release here. No drag ends in a click.
                if (done.press.get() == done.drag.get())
                    if (PointerHandler* press = AsHandler(done.press)) press->OnPointerUp(done.data);
                continue;
            }
            PointerHandler* press = AsHandler(done.press);
            if (!press) continue;
            press->OnPointerUp(done.data);
            // A cancelled touch releases the control without clicking it.
            if (t.phase != TouchPhase::Ended) continue;
            Graphic* hit = RaycastCollected(t.position);
            Component* owner = nullptr;
            // A click needs the finger to lift over the same press handler it landed on. The
            // handler is looked up once more because the release just sent may have removed it.
            if (hit && FindPressHandler(&hit->gameObject(), &owner) && owner == done.press.get())
                if (PointerHandler* still = AsHandler(done.press)) still->OnPointerClick(done.data);
        }
    }
    // Fingers that vanished without an end (input reset) let go of their controls.
    std::erase_if(pointers_, [](const Pointer& p) { return Input::FindTouch(p.fingerId) == nullptr; });
}

void UiSystem::BuildDrawList() {
    LayoutAll();
    Collect();
    drawList_.Clear();
    for (const Entry& e : entries_) {
        const bool world = e.canvas->renderMode == Canvas::RenderMode::WorldSpace;
        drawList_.SetCamera(world ? nullptr : e.canvas->renderCamera);
        drawList_.SetWorld(world, e.canvas->gameObject().layer());
        drawList_.SetOrder(e.canvas->sortingOrder);
        // A mask's screen rectangle cannot clip world positions, so world canvases draw unclipped.
        UiDrawContext context{e.alpha, e.clipped && !world ? &e.clip : nullptr, e.canvas->scaleFactor(), world, textScale_};
        e.graphic->Populate(drawList_, context);
    }
}

void UiSystem::Render() {
    // With the renderer's submitter the frame is built when the 2D pass asks for it.
    if (submitter_) return;
    if (sink_)
        SubmitFrame();
    else if (buildWithoutSink_)
        BuildDrawList();
}

void UiSystem::SubmitFrame() {
    // Comes before the atlas check because populating texts may add glyphs and mark pages dirty;
    // those pages must be uploaded before the triangles that sample them are drawn.
    BuildDrawList();
    if (!sink_) return;
    GlyphAtlas& atlas = FontLibrary::Atlas();
    if (atlas.AnyDirty()) {
        const auto& pages = atlas.pages();
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].dirty)
                sink_->UploadGlyphAtlas(static_cast<uint32_t>(i), GlyphAtlas::PAGE_SIZE, GlyphAtlas::PAGE_SIZE,
                                        pages[i].pixels.data());
        atlas.ClearDirty();
    }
    sink_->DrawOverlay(drawList_);
}

void UiSystem::OnShutdown() {
    // The submitter goes first, so the 2D pass can no longer call in once the sink is gone;
    // lowering the flag then spares the destructor a second removal.
    if (submitter_) UiBatch::Get().SetSubmitter({});
    submitter_ = false;
    sink_ = nullptr;
    // The atlas textures go while the renderer still has its context.
    ownSink_.reset();
    pointers_.clear();
    entries_.clear();
}

}  // namespace zk
