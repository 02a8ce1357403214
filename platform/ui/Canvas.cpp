/*
 * Tracks the enabled canvases in one static list and fits each screen-space root to the window.
 * Awake numbers the canvas and sizes its root, and FitToScreen repeats the sizing for the window
 * as it is now. All sorts the shared list on each call, using that number to break ties.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace zk {

void Canvas::Awake() {
    creationIndex_ = nextIndex_++;
    RectTransform& r = RectOf(gameObject());
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        FitToScreen();
    else
        r.SetRootSize(r.sizeDelta());
}

void Canvas::OnEnable() { all_.push_back(this); }

void Canvas::OnDisable() { std::erase(all_, this); }

void Canvas::FitToScreen() {
    RectTransform& r = RectOf(gameObject());
    if (renderMode == RenderMode::WorldSpace) {
        r.SetRootSize(r.sizeDelta());
        return;
    }
    // A window reported as zero pixels counts as one, so the scale stays above zero for the
    // divisions below.
    const float w = static_cast<float>(std::max(1, Application::screenWidth()));
    const float h = static_cast<float>(std::max(1, Application::screenHeight()));
    // The smaller ratio wins: a 1080 x 1440 window over 540 x 960 gives min(2, 1.5) = 1.5, and the
    // root becomes 720 x 960 units.
    scaleFactor_ = std::min(w / std::max(1.0f, referenceResolution.x), h / std::max(1.0f, referenceResolution.y));
    if (r.pivot() != Vec2(0.5f, 0.5f)) r.SetPivot({0.5f, 0.5f});
    r.SetRootSize({w / scaleFactor_, h / scaleFactor_});
    // Only a change touches the transform, so the tree's world matrices stay cached from frame to frame.
    Transform& t = transform();
    const Vec3 scale{scaleFactor_, scaleFactor_, 1};
    const Vec3 centre{w * 0.5f, h * 0.5f, 0};
    if (t.localRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
    if (t.localScale() != scale) t.SetLocalScale(scale);
    if (t.position() != centre) t.SetPosition(centre);
}

bool Canvas::ProjectToScreen(Vec3 worldPos, Vec2& screenPos) const {
    if (worldToScreen) return worldToScreen(worldPos, screenPos);
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vec3 s = camera->WorldToScreenPoint(worldPos);
    screenPos = {s.x, s.y};
    return s.z > 0;
}

// The reference is to the live list, so a canvas enabled or disabled during a walk changes what is
// being walked.
const std::vector<Canvas*>& Canvas::All() {
    // Screens change sorting orders at will, and there are only a few canvases.
    // An insertion sort: stable, in place and without the buffer std::stable_sort allocates.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex_ < b->creationIndex_;
    };
    for (size_t i = 1; i < all_.size(); ++i)
        for (size_t j = i; j > 0 && before(all_[j], all_[j - 1]); --j) std::swap(all_[j], all_[j - 1]);
    return all_;
}

}  // namespace zk
