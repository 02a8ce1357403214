/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen. A
 * world point goes through the view and projection matrices to 0..1 viewport coordinates, then to
 * pixels by the viewport's origin and size. The way back inverts the same combined matrix, and
 * rays join two points found that way. OnEnable and OnDisable keep each slot equal to the camera's
 * index in the shared list, which removal and the order of equal depths rely on.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>

namespace zk {

Camera* Camera::main() {
    // The search runs in depth order, so among several tagged cameras the lowest depth wins, and
    // the fallback is the lowest depth too.
    const std::vector<Camera*>& cams = allCameras();
    for (Camera* c : cams)
        if (c->CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

const std::vector<Camera*>& Camera::allCameras() {
    // Each call, main() included, refills this one shared vector, so a reference kept from an
    // earlier call sees the new contents and its iterators may be invalid.
    sorted_.assign(enabled_.begin(), enabled_.end());
    // Sorting by depth, then by enabling order, keeps equal depths stable without a temporary buffer.
    std::sort(sorted_.begin(), sorted_.end(),
              [](const Camera* a, const Camera* b) { return a->depth != b->depth ? a->depth < b->depth : a->slot_ < b->slot_; });
    return sorted_;
}

// Takes a camera destroyed while enabled off the list, which would otherwise keep a dangling
// pointer; after an earlier OnDisable the slot check returns at once.
Camera::~Camera() { Camera::OnDisable(); }

void Camera::OnEnable() {
    // SIZE_MAX means not listed; without this check a repeated enable would list the camera twice.
    if (slot_ != SIZE_MAX) return;
    slot_ = enabled_.size();
    enabled_.push_back(this);
}

void Camera::OnDisable() {
    if (slot_ == SIZE_MAX) return;
    // Keep the enabling order so cameras of equal depth keep drawing in the order they came.
    enabled_.erase(enabled_.begin() + static_cast<std::ptrdiff_t>(slot_));
    // Later cameras moved down one place: removing slot 1 of four turns slots 2 and 3 into 1 and
    // 2.
    for (size_t i = slot_; i < enabled_.size(); ++i) enabled_[i]->slot_ = i;
    slot_ = SIZE_MAX;
}

void Camera::SetEffectFloat(std::string_view name, float value) {
    for (EffectFloat& f : effectFloats_)
        if (f.name == name) {
            f.value = value;
            return;
        }
    effectFloats_.push_back({std::string(name), value});
}

float Camera::GetEffectFloat(std::string_view name) const {
    for (const EffectFloat& f : effectFloats_)
        if (f.name == name) return f.value;
    return name == "_Intensity" ? 1.0f : 0.0f;
}

bool Camera::Render() {
    RenderSystem* system = RenderSystem::current();
    return system && system->RenderCamera(*this);
}

int Camera::pixelWidth() const {
    const int full = targetTexture ? targetTexture->width() : Application::screenWidth();
    // At least one pixel, so aspect() and the screen conversions never divide by zero.
    return std::max(1, static_cast<int>(std::lround(full * std::clamp(rect.width, 0.0f, 1.0f))));
}

int Camera::pixelHeight() const {
    const int full = targetTexture ? targetTexture->height() : Application::screenHeight();
    return std::max(1, static_cast<int>(std::lround(full * std::clamp(rect.height, 0.0f, 1.0f))));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
    // The camera looks along +z but GL looks along -z: mirror z after going into camera space.
    const Transform& t = transform();
    // Only position and rotation enter the pose, so scale on the camera's object does not stretch
    // the view.
    const Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    // Keeps the planes apart and near above zero, as the projection divides by their difference: 0
    // and 0 become 0.0001 and 0.0011.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(std::clamp(fieldOfView, 1e-2f, 179.0f) * Mathf::DEG2RAD, aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& worldPos) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(worldPos, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    // In perspective, w is 0 for a point level with the camera and negative behind it, where x and
    // y come out mirrored; callers can tell by z, which is then not positive.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vec2 Camera::ViewportOrigin() const {
    const float fullW = static_cast<float>(targetTexture ? targetTexture->width() : Application::screenWidth());
    const float fullH = static_cast<float>(targetTexture ? targetTexture->height() : Application::screenHeight());
    return {std::clamp(rect.x, 0.0f, 1.0f) * fullW, std::clamp(rect.y, 0.0f, 1.0f) * fullH};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& worldPos) const {
    const Vec3 v = WorldToViewportPoint(worldPos);
    const Vec2 origin = ViewportOrigin();
    // With rect.x and rect.width 0.5 on an 800 pixel wide target, viewport x 0.25 gives 400 + 0.25
    // * 400 = 500.
    return {origin.x + v.x * pixelWidth(), origin.y + v.y * pixelHeight(), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewportPos) const {
    const Mat4 inverse = glm::inverse(viewProjectionMatrix());
    const Vec2 ndc(viewportPos.x * 2 - 1, viewportPos.y * 2 - 1);
    // Depths -1 and 1 are the near and far ends of GL clip space.
    Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
    Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
    const Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
    // Walk along the pixel's line until the distance along the view direction is z.
    const Vec3 forward = transform().forward();
    const Vec3 origin = transform().position();
    const float da = glm::dot(a - origin, forward), db = glm::dot(b - origin, forward);
    // Distance grows evenly along the line, so this holds for both projections: near 0.3, far 1000
    // and z 10 give t = 9.7 / 999.7, about 0.0097. A z nearer than the near plane gives a negative
    // t and walks backwards.
    const float t = std::fabs(db - da) > 1e-9f ? (viewportPos.z - da) / (db - da) : 0.0f;
    return a + (b - a) * t;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPos) const {
    const Vec2 origin = ViewportOrigin();
    return ViewportToWorldPoint({(screenPos.x - origin.x) / pixelWidth(), (screenPos.y - origin.y) / pixelHeight(), screenPos.z});
}

Ray Camera::ViewportPointToRay(const Vec2& viewportPos) const {
    // The ray starts on the near plane, not at the camera, and uses the same lower bound as
    // projectionMatrix(). Taking two depths also gives parallel rays when orthographic.
    const Vec3 nearPoint = ViewportToWorldPoint({viewportPos.x, viewportPos.y, std::max(nearClipPlane, 1e-4f)});
    const Vec3 farPoint = ViewportToWorldPoint({viewportPos.x, viewportPos.y, std::max(nearClipPlane, 1e-4f) + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vec2& screenPos) const {
    const Vec2 origin = ViewportOrigin();
    return ViewportPointToRay({(screenPos.x - origin.x) / pixelWidth(), (screenPos.y - origin.y) / pixelHeight()});
}

Frustum Camera::frustum() const {
    // Gribb-Hartmann: the planes come straight out of the rows of the view-projection matrix.
    const Mat4 m = glm::transpose(viewProjectionMatrix());
    // glm indexes columns, so after the transpose m[i] is row i. The order is left, right, bottom,
    // top, near, far; the planes are not normalised, so only the sign of a distance counts.
    return {{m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]}};
}

bool Frustum::Sees(const Bounds& b) const {
    // A box is out when even its corner farthest along a plane's normal lies behind that plane.
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        const Vec3 farthest(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z);
        // For normal (1, 0, 0) and w 5, a box from x -8 to -6 gives -6 + 5 = -1 and is out.
        if (glm::dot(n, farthest) + p.w < 0) return false;
    }
    return true;
}

}  // namespace zk
