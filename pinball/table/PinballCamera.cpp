/*
 * Each LateUpdate, after the Update calls have run, fits the camera's view to the safe area, works
 * out a goal pose from the follow target's height on the table, and moves position and field of
 * view part of the way there. Snap uses the same goal without damping. The camera's rotation is
 * written only by Snap, so call it once before relying on LateUpdate alone.
 */
#include "pinball/table/PinballCamera.h"

#include "pinball/table/Plunger.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

/// One critically damped step toward the target, starting from rest each time.
float DampFromRest(float current, float target, float smoothTime, float dt) {
    // A frame with no elapsed time leaves the value alone; a near-zero smoothTime jumps to the
    // target instead of dividing by it.
    if (smoothTime <= 1e-4f || dt <= 0.0f) return dt > 0.0f ? target : current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = omega * change * dt;
    // With smoothTime 0.025 and dt 1/60, x is 1.33 and about 62% of the gap is left after one
    // step.
    return target + (change + temp) * decay;
}

}  // namespace

float PinballCamera::Blend() const {
    if (activeLerp && Plunger::released) return 1.0f;
    float y = 0.0f;
    if (pinballFollowTarget) {
        const Vec3 world = pinballFollowTarget->transform().position();
        y = table ? table->transform().InverseTransformPoint(world).y : world.y;
    }
    // With the default range, y = 15.8 gives 0 and y = -4 gives 19.8 / 19.8 / 1.5 = 0.67, so a
    // ball within the range never reaches the full weight of 1.
    return std::clamp(((maxPinballY - y) / (maxPinballY - minPinballY)) / 1.5f, 0.0f, 1.0f);
}

void PinballCamera::Target(Vec3& position, float& fieldOfView) const {
    const float p = Blend();
    Vec3 follow = followingPinballCamera.position;
    if (pinballFollowTarget) {
        const Vec3 world = pinballFollowTarget->transform().position();
        const float y = table ? table->transform().InverseTransformPoint(world).y : world.y;
        follow.y += std::clamp(y, minPinballY, maxPinballY);
    }
    const Vec3& full = fullPinballCamera.position;
    // Halfway between the blend and the whole table, so the table never leaves the picture.
    Vec3 local = (p * full + (1.0f - p) * follow + full) * 0.5f;
    position = table ? table->transform().TransformPoint(local) : local;
    // The field of view takes the plain blend, without the extra half share of the whole-table
    // pose that the position gets.
    fieldOfView = (1.0f - p) * followingPinballCamera.fieldOfView + p * fullPinballCamera.fieldOfView;
}

void PinballCamera::FitToSafeArea() const {
    const float w = static_cast<float>(std::max(1, Application::screenWidth()));
    const float h = static_cast<float>(std::max(1, Application::screenHeight()));
    const Rect safe = Application::safeArea();
    const Rect view{safe.x / w, safe.y / h, safe.width / w, safe.height / h};
    // An empty safe area is ignored and the camera keeps its earlier rectangle.
    if (view.width > 0 && view.height > 0) mainCamera->rect = view;
}

void PinballCamera::LateUpdate() {
    if (!mainCamera) return;
    FitToSafeArea();
    Vec3 position;
    float fov = 0.0f;
    Target(position, fov);
    const float dt = Time::deltaTime();
    Transform& cam = mainCamera->transform();
    const Vec3 current = cam.position();
    cam.SetPosition(Vec3(DampFromRest(current.x, position.x, smoothTime, dt), DampFromRest(current.y, position.y, smoothTime, dt),
                         DampFromRest(current.z, position.z, smoothTime, dt)));
    mainCamera->fieldOfView = DampFromRest(mainCamera->fieldOfView, fov, smoothTime, dt);
}

void PinballCamera::Snap() {
    if (!mainCamera) return;
    FitToSafeArea();
    Vec3 position;
    float fov = 0.0f;
    Target(position, fov);
    mainCamera->transform().SetPosition(position);
    mainCamera->transform().SetEulerAngles(fullPinballCamera.eulerAngles);
    mainCamera->fieldOfView = fov;
}

}  // namespace zk
