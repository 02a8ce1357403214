#include "tests/app/LayoutCheck.h"

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace zk::testing {
namespace {

/// Screen pixels, bottom-left origin.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    float area() const { return std::max(0.0f, width()) * std::max(0.0f, height()); }
    bool empty() const { return width() <= 0 || height() <= 0; }
    Vec2 center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    bool Contains(const Box& b, float tol) const {
        return b.x0 >= x0 - tol && b.y0 >= y0 - tol && b.x1 <= x1 + tol && b.y1 <= y1 + tol;
    }
    bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Box Intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Box Union(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
Box FromRect(const Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

/// An overlap wider and taller than the tolerance.
bool Overlaps(const Box& a, const Box& b, float tol) {
    const Box i = Intersect(a, b);
    return i.width() > tol && i.height() > tol;
}

std::string Describe(const Box& b) { return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", b.x0, b.y0, b.width(), b.height()); }

/// The object's path below its canvas, so a line names the element as the scene tree does.
std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* o = object.parent(); o && !o->GetComponent<Canvas>(); o = o->parent()) path = o->name() + "/" + path;
    return path;
}

bool IsAncestor(const GameObject& ancestor, const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}
bool Related(const GameObject& a, const GameObject& b) { return &a == &b || IsAncestor(a, b) || IsAncestor(b, a); }

float Luminance(Vec3 srgb) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(srgb.x) + 0.7152f * linear(srgb.y) + 0.0722f * linear(srgb.z);
}
float Contrast(Vec3 a, Vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Element {
    Graphic* graphic = nullptr;
    Text* text = nullptr;
    const Canvas* canvas = nullptr;
    /// The rectangle, and for a text what its glyphs cover.
    Box rect;
    Box ink;
    /// What a mask above it leaves visible.
    std::optional<Box> clip;
    float alpha = 0;
    bool covered = false;
    std::string name() const { return PathOf(graphic->gameObject()); }
};

/// The rectangle on the screen at its own size: a turned element (the prize wheel's disc) keeps the box it turns in,
/// not the wider hull of its turned corners.
Box ScreenBox(RectTransform& rect) {
    const auto c = rect.GetWorldCorners();
    const Vec2 centre = (Vec2(c[0]) + Vec2(c[2])) * 0.5f;
    const Vec2 half{glm::length(Vec2(c[3]) - Vec2(c[0])) * 0.5f, glm::length(Vec2(c[1]) - Vec2(c[0])) * 0.5f};
    return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

/// A local rectangle of `rect` on the screen (screen-space canvases keep rectangles upright).
Box ScreenBoxOf(RectTransform& rect, const RectTransform::LocalRect& local) {
    const RectTransform::LocalRect whole = rect.rect();
    const Box screen = ScreenBox(rect);
    if (whole.size.x <= 0 || whole.size.y <= 0) return screen;
    const Vec2 scale{screen.width() / whole.size.x, screen.height() / whole.size.y};
    const Vec2 lo = Vec2(screen.x0, screen.y0) + (local.min - whole.min) * scale;
    return {lo.x, lo.y, lo.x + local.size.x * scale.x, lo.y + local.size.y * scale.y};
}

/// The highest order of a camera that draws within the interface, if one is on.
std::optional<int> InterfaceCameraOrder() {
    std::optional<int> order;
    for (const Camera* camera : Camera::allCameras())
        if (camera->interfaceOrder && !camera->targetTexture && (!order || *camera->interfaceOrder > *order))
            order = camera->interfaceOrder;
    return order;
}

std::vector<Element> DrawnElements() {
    std::vector<Element> elements;
    UiSystem* ui = UiSystem::current();
    if (!ui) return elements;
    const Box screen{0, 0, static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
    for (const UiSystem::Entry& entry : ui->CollectDrawn()) {
        if (entry.canvas->renderMode != Canvas::RenderMode::ScreenSpaceOverlay || !entry.graphic->isActiveAndEnabled()) continue;
        Element e;
        e.graphic = entry.graphic;
        e.canvas = entry.canvas;
        e.alpha = entry.alpha * entry.graphic->color.a;
        if (e.alpha < 0.1f) continue;
        e.rect = ScreenBox(entry.graphic->rectTransform());
        if (entry.clipped) e.clip = FromRect(entry.clip);
        if (auto* text = dynamic_cast<Text*>(entry.graphic)) {
            const std::string visible = text->VisibleText();
            if (visible.find_first_not_of(" \n\t") == std::string::npos) continue;
            const RectTransform::LocalRect ink = text->inkBounds();
            if (ink.size.x <= 0 || ink.size.y <= 0) continue;
            e.text = text;
            e.ink = ScreenBoxOf(text->rectTransform(), ink);
        } else {
            e.ink = e.rect;
        }
        // A panel slid out of view, or scrolled out of its mask, is not on the screen at all.
        const Box shown = Intersect(e.clip ? Intersect(e.ink, *e.clip) : e.ink, screen);
        if (shown.empty()) continue;
        elements.push_back(e);
    }
    // A camera drawing within the interface (a prize's backdrop) covers every canvas beneath its order.
    const std::optional<int> coverOrder = InterfaceCameraOrder();
    // A later image that holds an element whole is a panel or an overlay over it; what of the element lies past the
    // screen's edge shows nowhere, so a screen-wide shade covers a ring swelling off the screen too.
    for (size_t i = 0; i < elements.size(); ++i) {
        if (coverOrder && elements[i].canvas->sortingOrder < *coverOrder) elements[i].covered = true;
        const Box shown = Intersect(elements[i].ink, screen);
        for (size_t j = i + 1; j < elements.size() && !elements[i].covered; ++j)
            if (!elements[j].text && elements[j].alpha >= 0.25f && elements[j].rect.Contains(shown, 1.0f)) elements[i].covered = true;
    }
    return elements;
}

/// The flat colour behind a point of a text, from the images drawn before it; none when a picture or the 3D scene
/// shows through.
std::optional<Vec3> Backdrop(const std::vector<Element>& elements, size_t textIndex, Vec2 point) {
    std::optional<Vec3> colour;
    for (size_t j = 0; j < textIndex; ++j) {
        const Element& e = elements[j];
        if (e.text || !e.rect.Contains(point) || (e.clip && !e.clip->Contains(point))) continue;
        const auto* image = dynamic_cast<const Image*>(e.graphic);
        if (!image) continue;
        const Vec3 c{image->color.r, image->color.g, image->color.b};
        if (image->sprite) {
            if (e.alpha > 0.5f) colour.reset();
        } else if (colour) {
            colour = glm::mix(*colour, c, e.alpha);
        } else if (e.alpha >= 0.95f) {
            colour = c;
        }
    }
    return colour;
}

bool IsControlGraphic(const Element& e) {
    const Selectable* control = e.graphic->GetComponent<Selectable>();
    return control && control->isActiveAndEnabled() && (!control->targetGraphic || control->targetGraphic == e.graphic);
}

struct ModelView {
    const GameObject* model;
    const Camera* camera;
    Box screen;
};

/// Where each character model shows on the screen, per camera that draws it: its renderers' bounds projected.
std::vector<ModelView> ModelViews() {
    std::map<std::pair<const GameObject*, const Camera*>, Box> boxes;
    const float screenW = static_cast<float>(Application::screenWidth()), screenH = static_cast<float>(Application::screenHeight());
    for (const Renderer* renderer : Renderer::all()) {
        if (!renderer->isActiveAndEnabled()) continue;
        // A character's or a prize's "Model" body, or a prize bumper of the pinball table.
        const GameObject* model = nullptr;
        for (const GameObject* o = &renderer->gameObject(); o && !model; o = o->parent())
            if (o->name() == "Model" || (o->parent() && o->parent()->name() == "Prize Bumpers")) model = o;
        if (!model) continue;
        Bounds bounds;
        if (!renderer->GetWorldBounds(bounds)) continue;
        for (const Camera* camera : Camera::allCameras()) {
            if (camera->targetTexture || !(camera->cullingMask & (1u << renderer->gameObject().layer())) ||
                !camera->SeesBounds(bounds))
                continue;
            std::optional<Box> box;
            for (int k = 0; k < 8; ++k) {
                const Vec3 corner{k & 1 ? bounds.max.x : bounds.min.x, k & 2 ? bounds.max.y : bounds.min.y,
                                  k & 4 ? bounds.max.z : bounds.min.z};
                const Vec3 p = camera->WorldToScreenPoint(corner);
                if (p.z <= camera->nearClipPlane) continue;
                const Box point{p.x, p.y, p.x, p.y};
                box = box ? Union(*box, point) : point;
            }
            if (!box) continue;
            const Box view{camera->rect.x * screenW, camera->rect.y * screenH, (camera->rect.x + camera->rect.width) * screenW,
                           (camera->rect.y + camera->rect.height) * screenH};
            const Box seen = Intersect(*box, view);
            if (seen.empty()) continue;
            auto [it, fresh] = boxes.try_emplace({model, camera}, seen);
            if (!fresh) it->second = Union(it->second, seen);
        }
    }
    // A camera drawing within the interface (a prize's backdrop) covers the scene's own cameras.
    const std::optional<int> coverOrder = InterfaceCameraOrder();
    std::vector<ModelView> views;
    for (const auto& [key, box] : boxes)
        if (!coverOrder || (key.second->interfaceOrder && *key.second->interfaceOrder >= *coverOrder))
            views.push_back({key.first, key.second, box});
    return views;
}

/// Whether an opaque image drawn above the model hides the model where it meets an element (the game-over card over
/// the fallen hero); a control's own images do not count, since a model behind a button is hidden by it.
bool HiddenByPanel(const ModelView& view, const Element& element, const Box& where, const std::vector<Element>& elements) {
    const GameObject& target = element.graphic->gameObject();
    const bool control = IsControlGraphic(element);
    for (const Element& e : elements) {
        const bool above = !view.camera->interfaceOrder || e.canvas->sortingOrder >= *view.camera->interfaceOrder;
        const GameObject& object = e.graphic->gameObject();
        if (e.text || !above || e.alpha < 0.85f || (control && (&object == &target || IsAncestor(target, object)))) continue;
        if (e.rect.Contains(where, 1.0f)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> FindLayoutFaults(const LayoutRules& rules) {
    std::vector<std::string> faults;
    const std::vector<Element> elements = DrawnElements();
    const float tol = rules.tolerancePx;
    const Box screen{0, 0, static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
    const Box safe = FromRect(rules.safeArea);
    const float minSize = rules.minTextSize * rules.textScale;

    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& a = elements[i];
        if (a.covered) continue;
        if (a.text) {
            Text& text = *a.text;
            const std::string label = fmt::format("text {} \"{}\" {}", a.name(), text.VisibleText(), Describe(a.ink));
            const bool fit = rules.kinds & LayoutRules::TextFit;
            if (fit && !a.rect.Contains(a.ink, tol))
                faults.push_back(
                    fmt::format("{} overflows its rectangle {} at size {}", label, Describe(a.rect), text.resolvedFontSize()));
            // The size as the reference canvas measures it, with any scale of the element or its parents.
            const float localHeight = text.rectTransform().rect().size.y;
            const float scale = localHeight > 0 ? a.rect.height() / (localHeight * a.canvas->scaleFactor()) : 1.0f;
            const float size = static_cast<float>(text.resolvedFontSize()) * scale;
            if (fit && size < minSize - 0.01f)
                faults.push_back(fmt::format("{} is {:.1f} units tall, under {:.0f}", label, size, minSize));
            const bool scrolls = text.GetComponentInParent<ScrollRect>() != nullptr;
            if (fit && (!screen.Contains(a.ink, tol) || (a.clip && !scrolls && !a.clip->Contains(a.ink, tol))))
                faults.push_back(
                    fmt::format("{} is cut by the {}", label, screen.Contains(a.ink, tol) ? "mask above it" : "screen's edge"));
            if (const auto backdrop = rules.kinds & LayoutRules::Contrast ? Backdrop(elements, i, a.ink.center()) : std::nullopt) {
                const Vec3 ink = glm::mix(*backdrop, Vec3(text.color.r, text.color.g, text.color.b), std::min(1.0f, a.alpha));
                const float contrast = Contrast(ink, *backdrop);
                if (contrast < rules.minContrast)
                    faults.push_back(fmt::format("{} has a contrast of {:.1f} : 1 against its backdrop", label, contrast));
            }
        }
        for (size_t j = i + 1; j < elements.size() && (rules.kinds & LayoutRules::Overlaps); ++j) {
            const Element& b = elements[j];
            if (b.covered || Related(a.graphic->gameObject(), b.graphic->gameObject()) || !Overlaps(a.ink, b.ink, tol)) continue;
            if (a.text && b.text) {
                faults.push_back(fmt::format("text {} {} overlaps text {} {}", a.name(), Describe(a.ink), b.name(), Describe(b.ink)));
            } else if (a.text && !b.text) {
                faults.push_back(
                    fmt::format("image {} {} covers part of text {} {}", b.name(), Describe(b.rect), a.name(), Describe(a.ink)));
            } else if (!a.text && b.text && !a.rect.Contains(b.ink, 1.0f)) {
                faults.push_back(fmt::format("text {} {} runs over the edge of image {} {}", b.name(), Describe(b.ink), a.name(),
                                             Describe(a.rect)));
            }
        }
    }

    std::vector<const Element*> controls;
    for (const Element& e : elements)
        if (!e.covered && IsControlGraphic(e)) controls.push_back(&e);
    for (const Element* c : controls) {
        // A control scrolled partly out of its list's mask shows only what the mask leaves.
        const Box shown = c->clip ? Intersect(c->rect, *c->clip) : c->rect;
        if ((rules.kinds & LayoutRules::SafeArea) && !safe.Contains(shown, tol))
            faults.push_back(fmt::format("control {} {} leaves the safe area {}", c->name(), Describe(shown), Describe(safe)));
    }
    for (const ModelView& view : rules.kinds& LayoutRules::Models ? ModelViews() : std::vector<ModelView>{}) {
        const std::string model = (view.model->parent() ? view.model->parent()->name() + "/" : std::string()) + view.model->name();
        for (const Element& e : elements) {
            const bool control = IsControlGraphic(e);
            if (e.covered) continue;
            const Box& box = control ? e.rect : e.ink;
            const Box where = Intersect(view.screen, box);
            if (where.area() < 0.08f * box.area() || where.area() <= tol * tol || HiddenByPanel(view, e, where, elements)) continue;
            faults.push_back(fmt::format("model {} {} of camera {} lies on {} {} {}", model, Describe(view.screen),
                                         view.camera->gameObject().name(),
                                         control  ? "control"
                                         : e.text ? "text"
                                                  : "image",
                                         e.name(), Describe(box)));
        }
    }
    return faults;
}

}  // namespace zk::testing
