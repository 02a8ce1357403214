#include "run/AutoPlay.h"

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/MeshData.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"
#include "run/Player.h"
#include "run/StartScreen.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

/// Clips the convex outline to a slab along one axis and reports the span on the other axis.
bool SlabSpan(const ScreenShape& s, int axis, float a, float b, float& low, float& high) {
    const int other = 1 - axis;
    if (s.count == 0 || s.max[axis] < a || s.min[axis] > b) return false;
    low = 1e9f;
    high = -1e9f;
    for (int i = 0; i < s.count; ++i) {
        const Vec2 p = s.points[static_cast<size_t>(i)];
        const Vec2 q = s.points[static_cast<size_t>((i + 1) % s.count)];
        if (p[axis] >= a && p[axis] <= b) {
            low = std::min(low, p[other]);
            high = std::max(high, p[other]);
        }
        for (float edge : {a, b}) {
            const float d = q[axis] - p[axis];
            if (std::fabs(d) < 1e-6f) continue;
            const float t = (edge - p[axis]) / d;
            if (t < 0.0f || t > 1.0f) continue;
            const float v = p[other] + (q[other] - p[other]) * t;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    return low <= high;
}

}  // namespace

bool ScreenShape::SpanInSlabX(float a, float b, float& lowY, float& highY) const { return SlabSpan(*this, 0, a, b, lowY, highY); }

bool ScreenShape::SpanInSlabY(float a, float b, float& lowX, float& highX) const { return SlabSpan(*this, 1, a, b, lowX, highX); }

ScreenShape ScreenShape::FromBox(const Mat4& m, const Vec3& center, const Vec3& half) {
    std::array<Vec2, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = center + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        const Vec4 world = m * Vec4(local, 1.0f);
        corners[static_cast<size_t>(i)] = Vec2(world.x, world.y);
    }
    std::sort(corners.begin(), corners.end(), [](Vec2 p, Vec2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    // Monotone chain hull of the eight projected corners.
    std::array<Vec2, 16> hull;
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && Cross(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)], corners[static_cast<size_t>(i)]) <= 0) --k;
        hull[static_cast<size_t>(k++)] = corners[static_cast<size_t>(i)];
    }
    for (int i = 6, t = k + 1; i >= 0; --i) {
        while (k >= t && Cross(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)], corners[static_cast<size_t>(i)]) <= 0) --k;
        hull[static_cast<size_t>(k++)] = corners[static_cast<size_t>(i)];
    }
    ScreenShape shape;
    shape.count = std::max(1, std::min(8, k - 1));
    shape.min = shape.max = hull[0];
    for (int i = 0; i < shape.count; ++i) {
        shape.points[static_cast<size_t>(i)] = hull[static_cast<size_t>(i)];
        shape.min = glm::min(shape.min, hull[static_cast<size_t>(i)]);
        shape.max = glm::max(shape.max, hull[static_cast<size_t>(i)]);
    }
    return shape;
}

bool AutoPlay::Choose(const std::vector<ScreenShape>& shapes, Vec2 hero, float radius, float xBound, float speed,
                      float& laneX) {
    constexpr float MARGIN = 0.14f;
    constexpr float LOOKAHEAD = 6.0f;
    constexpr int COLUMNS = 33;
    constexpr int MAX_GAPS = 16;
    const float reach = radius + MARGIN;
    // How far the hero climbs before it stops after the finger lifts, plus a safety gap.
    const float stopping = 3.0f * std::max(speed, 0.0f) * std::max(speed, 0.0f) / 32.0f;
    const float danger = 0.35f + stopping;

    // Walls left and right at the hero's height bound where the finger may drag it this frame.
    float leftWall = -1e9f, rightWall = 1e9f;
    const float bandLow = hero.y - reach, bandHigh = hero.y + reach + 0.25f;
    for (const ScreenShape& s : shapes) {
        float lowX, highX;
        if (!s.SpanInSlabY(bandLow, bandHigh, lowX, highX)) continue;
        if (highX < hero.x) leftWall = std::max(leftWall, highX);
        else if (lowX > hero.x) rightWall = std::min(rightWall, lowX);
    }

    // Columns across the lane, plus the middle of every opening between the obstacles ahead.
    std::array<float, COLUMNS + 2 * MAX_GAPS> columns;
    int columnCount = 0;
    for (int c = 0; c < COLUMNS; ++c)
        columns[static_cast<size_t>(columnCount++)] = -xBound + radius + (2.0f * (xBound - radius)) * static_cast<float>(c) / (COLUMNS - 1);
    std::array<Vec2, 2 * MAX_GAPS> spans;
    int spanCount = 0;
    for (const ScreenShape& s : shapes) {
        float lowX, highX;
        if (spanCount < static_cast<int>(spans.size()) && s.SpanInSlabY(hero.y - reach, hero.y + LOOKAHEAD, lowX, highX))
            spans[static_cast<size_t>(spanCount++)] = Vec2(lowX, highX);
    }
    std::sort(spans.begin(), spans.begin() + spanCount, [](Vec2 a, Vec2 b) { return a.x < b.x; });
    float edge = -xBound;
    for (int i = 0; i <= spanCount && columnCount < static_cast<int>(columns.size()); ++i) {
        const float next = i < spanCount ? spans[static_cast<size_t>(i)].x : xBound;
        if (next - edge > 2.0f * radius) columns[static_cast<size_t>(columnCount++)] = std::clamp((edge + next) * 0.5f, -xBound + radius, xBound - radius);
        if (i < spanCount) edge = std::max(edge, spans[static_cast<size_t>(i)].y);
    }

    float bestScore = -1e9f, bestX = hero.x, bestFree = 0;
    for (int c = 0; c < columnCount; ++c) {
        const float x = columns[static_cast<size_t>(c)];
        if (x - reach < leftWall || x + reach > rightWall) continue;
        float free = LOOKAHEAD;
        for (const ScreenShape& s : shapes) {
            float lowY, highY;
            if (!s.SpanInSlabX(x - reach, x + reach, lowY, highY)) continue;
            if (highY < hero.y - reach) continue;
            free = std::min(free, std::max(0.0f, lowY - (hero.y + radius)));
        }
        const float score = free - 0.12f * std::fabs(x - hero.x);
        if (score > bestScore) {
            bestScore = score;
            bestX = x;
            bestFree = free;
        }
    }
    laneX = bestX;
    return bestFree > danger;
}

void AutoPlay::CollectColliders(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->enabled() && !collider->isTrigger())
            colliders_.push_back(collider);
    for (size_t i = 0; i < object.childCount(); ++i) CollectColliders(*object.GetChild(i));
}

void AutoPlay::ReadObstacles() {
    colliders_.clear();
    shapes_.clear();
    if (ObstacleManager* manager = ObstacleManager::instance)
        for (ObstacleSheet* sheet : manager->sheetControllers) CollectColliders(sheet->gameObject());
    for (Collider* collider : colliders_) {
        const ColliderShapeDesc d = collider->Describe();
        Vec3 center = d.center, half = d.size * 0.5f;
        switch (d.shape) {
            case ColliderShape::Box: break;
            case ColliderShape::Sphere: half = Vec3(d.radius); break;
            case ColliderShape::Capsule:
            case ColliderShape::Cylinder:
                half = Vec3(d.radius);
                half[d.direction] = std::max(d.radius, d.height * 0.5f);
                break;
            case ColliderShape::Mesh:
                if (d.mesh) {
                    Vec3 lo, hi;
                    d.mesh->Bounds(lo, hi);
                    center = (lo + hi) * 0.5f;
                    half = (hi - lo) * 0.5f;
                }
                break;
        }
        shapes_.push_back(ScreenShape::FromBox(collider->transform().localToWorldMatrix(), center, half));
    }
}

void AutoPlay::Press(Vec2 screen) {
    if (!down_)
        Input::FingerDown(FINGER_ID, screen);
    else
        Input::FingerMove(FINGER_ID, screen);
    down_ = true;
    releasedFor_ = 0;
}

void AutoPlay::Release() {
    if (down_) Input::FingerUp(FINGER_ID, Vec2(0));
    down_ = false;
}

void AutoPlay::OnDisable() { Release(); }

void AutoPlay::Update() {
    Player* player = Player::instance;
    if (!player) return;
    const float h = static_cast<float>(Application::screenHeight());
    if (!player->gameStarted || player->gameOver) {
        // A person taps the menu to start; after a fall the finger comes off the glass.
        if (StartScreen::instance && StartScreen::instance->shown) {
            Release();
            Press(Vec2(player->ScreenXOfLaneX(0), h * 0.4f));
        } else if (player->gameOver) {
            Release();
            bestHeight_ = -1000.0f;
        } else {
            Press(Vec2(player->ScreenXOfLaneX(player->transform().position().x), h * 0.4f));
        }
        return;
    }
    ReadObstacles();
    const Vec3 pos = player->transform().position();
    bestHeight_ = std::max(bestHeight_, pos.y);
    float laneX = pos.x;
    const bool go = Choose(shapes_, Vec2(pos.x, pos.y), 0.32f, player->xBound, player->CurrentSpeed(), laneX);
    // Waiting sinks the hero; past a little over two units the camera lets it go, so it must climb.
    const bool mustClimb = pos.y < bestHeight_ - 2.0f;
    if (go || mustClimb || player->isBoosting) {
        const float step = std::clamp(laneX - pos.x, -0.4f, 0.4f);
        Press(Vec2(player->ScreenXOfLaneX(pos.x + step), h * 0.4f));
    } else {
        Release();
        releasedFor_ += Time::deltaTime();
    }
}

}  // namespace zk
