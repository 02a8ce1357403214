/*
 * Records where a moving object has been as a list of timed points, oldest first. `LateUpdate`
 * drops expired points and then adds the current position if the object moved far enough. `Age01`
 * and `WidthAt` give a point's age and the width along the trail.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Time.h"

#include <algorithm>

namespace zk {

TrailRenderer::TrailRenderer() {
    auto m = Material::Create("Particles");
    m->blendMode = BlendMode::Transparent;
    m->doubleSided = true;
    SetSharedMaterial(std::move(m));
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    points_.reserve(static_cast<size_t>(std::max(2, maxPoints)));
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::SetStartWidth(float width) {
    // Read before the multiplier is reset, because `endWidth` includes it. With a curve ending at
    // 1 and a multiplier of 0.2, the end stays 0.2 wide under the new multiplier of 1.
    const float end = endWidth();
    widthMultiplier = 1.0f;
    widthCurve = AnimationCurve::Linear(0, width, 1, end);
}

void TrailRenderer::SetEndWidth(float width) {
    const float start = startWidth();
    widthMultiplier = 1.0f;
    widthCurve = AnimationCurve::Linear(0, start, 1, width);
}

void TrailRenderer::LateUpdate() {
    const double now = Time::time();
    // Points are kept oldest first; expired ones leave from the front.
    size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].bornSec > timeSec) ++expired;
    if (expired > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
    // Expiry comes first, so a trail that stopped emitting still runs out.
    if (!emitting) return;
    const Vec3 at = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, at) >= minVertexDistance) {
        if (static_cast<int>(points_.size()) >= maxPoints) points_.erase(points_.begin());
        points_.push_back({at, now});
    }
}

float TrailRenderer::Age01(size_t index) const {
    // A zero lifetime counts as fully aged, which also avoids the division. Otherwise a point born
    // 0.2 s ago with a 0.5 s lifetime gives 0.4.
    if (index >= points_.size() || timeSec <= 0) return 1.0f;
    return std::clamp(static_cast<float>((Time::time() - points_[index].bornSec) / timeSec), 0.0f, 1.0f);
}

bool TrailRenderer::GetWorldBounds(Bounds& out) const {
    if (points_.empty()) return false;
    // The ribbon runs from the oldest point to the object itself.
    const Vec3 head = transform().position();
    // Starting from the head keeps the world origin out of the box.
    out = {head, head};
    for (const Point& p : points_) out.Encapsulate(p.position);
    const float w = widthMultiplier * 0.5f;
    out.min -= Vec3(w);
    out.max += Vec3(w);
    return true;
}

}  // namespace zk
