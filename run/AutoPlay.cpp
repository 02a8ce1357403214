#include "run/AutoPlay.h"

#include "economy/CurrencyManager.h"
#include "pinball/PrizeManager.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/MeshData.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "run/GameOverScreen.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"
#include "run/Player.h"
#include "run/RunReplay.h"
#include "run/RunStats.h"
#include "run/StartScreen.h"
#include "shell/PopupEventObject.h"
#include "shell/PopupManager.h"
#include "store/BundleUI.h"
#include "wheel/BonusManager.h"
#include "wheel/WheelMovement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

std::array<Vec3, 8> ScreenShape::BoxCorners(const Mat4& localToWorld, const Vec3& center, const Vec3& halfSize) {
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = center + Vec3((i & 1) ? halfSize.x : -halfSize.x, (i & 2) ? halfSize.y : -halfSize.y,
                                         (i & 4) ? halfSize.z : -halfSize.z);
        corners[static_cast<size_t>(i)] = Vec3(localToWorld * Vec4(local, 1.0f));
    }
    return corners;
}

ScreenShape ScreenShape::FromBox(const Mat4& localToWorld, const Vec3& center, const Vec3& halfSize) {
    const std::array<Vec3, 8> corners = BoxCorners(localToWorld, center, halfSize);
    return FromPoints(corners.data(), 8);
}

ScreenShape ScreenShape::FromPoints(const Vec3* points, int count) {
    count = std::clamp(count, 1, 16);
    std::array<Vec2, 16> flat;
    ScreenShape shape;
    shape.minZ = 1e9f;
    shape.maxZ = -1e9f;
    for (int i = 0; i < count; ++i) {
        flat[static_cast<size_t>(i)] = Vec2(points[i].x, points[i].y);
        shape.minZ = std::min(shape.minZ, points[i].z);
        shape.maxZ = std::max(shape.maxZ, points[i].z);
    }
    std::sort(flat.begin(), flat.begin() + count, [](Vec2 p, Vec2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    // Monotone chain hull of the projected points.
    std::array<Vec2, 32> hull;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        while (k >= 2 && Cross(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)], flat[static_cast<size_t>(i)]) <= 0)
            --k;
        hull[static_cast<size_t>(k++)] = flat[static_cast<size_t>(i)];
    }
    for (int i = count - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && Cross(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)], flat[static_cast<size_t>(i)]) <= 0)
            --k;
        hull[static_cast<size_t>(k++)] = flat[static_cast<size_t>(i)];
    }
    shape.count = std::max(1, std::min(8, k - 1));
    shape.min = shape.max = hull[0];
    for (int i = 0; i < shape.count; ++i) {
        shape.points[static_cast<size_t>(i)] = hull[static_cast<size_t>(i)];
        shape.min = glm::min(shape.min, hull[static_cast<size_t>(i)]);
        shape.max = glm::max(shape.max, hull[static_cast<size_t>(i)]);
    }
    return shape;
}

bool AutoPlay::Choose(const std::vector<ScreenShape>& shapes, Vec2 hero, float radius, float xBound, float speed, float& laneX) {
    // A grid of the lane around the hero: which places the hero's body could be without touching anything,
    // then a breadth-first search for the highest place it can reach by climbing, sliding or sinking.
    constexpr int COLUMNS = ScreenShape::COLUMNS;
    constexpr int ROWS_BELOW = 8;
    constexpr int ROWS_ABOVE = 28;
    constexpr int ROWS = ROWS_BELOW + 1 + ROWS_ABOVE;
    constexpr float ROW = 0.25f;
    constexpr float MARGIN = 0.18f;
    const float reach = radius + MARGIN;
    const float left = -xBound + radius, step = 2.0f * (xBound - radius) / (COLUMNS - 1);
    auto columnX = [&](int c) { return left + step * static_cast<float>(c); };

    std::array<std::array<bool, ROWS>, COLUMNS> blocked{};
    // Two spare rows each way keep rounding from dropping a shape that reaches the grid.
    const float gridLow = hero.y - static_cast<float>(ROWS_BELOW + 2) * ROW - reach;
    const float gridHigh = hero.y + static_cast<float>(ROWS_ABOVE + 2) * ROW + reach;
    for (const ScreenShape& s : shapes) {
        if (s.count == 0 || s.max[1] < gridLow || s.min[1] > gridHigh) continue;
        // Only the columns whose band the shape's x range reaches can be blocked by it.
        const int firstC = std::max(0, static_cast<int>(std::floor((s.min[0] - reach - left) / step)));
        const int lastC = std::min(COLUMNS - 1, static_cast<int>(std::ceil((s.max[0] + reach - left) / step)));
        ScreenShape::ColumnSpans* kept = s.spans;
        if (kept && (kept->left != left || kept->step != step || kept->reach != reach)) {
            kept->known.fill(0);
            kept->left = left;
            kept->step = step;
            kept->reach = reach;
        }
        for (int c = firstC; c <= lastC; ++c) {
            const float x = columnX(c);
            float lowY = 0, highY = 0;
            if (kept && kept->known[static_cast<size_t>(c)]) {
                if (kept->known[static_cast<size_t>(c)] == 1) continue;
                lowY = kept->span[static_cast<size_t>(c)].x;
                highY = kept->span[static_cast<size_t>(c)].y;
            } else {
                const bool spans = s.SpanInSlabX(x - reach, x + reach, lowY, highY);
                if (kept) {
                    kept->known[static_cast<size_t>(c)] = spans ? 2 : 1;
                    kept->span[static_cast<size_t>(c)] = Vec2(lowY, highY);
                }
                if (!spans) continue;
            }
            const int from = std::max(0, static_cast<int>(std::floor((lowY - reach - hero.y) / ROW)) + ROWS_BELOW);
            const int to = std::min(ROWS - 1, static_cast<int>(std::ceil((highY + reach - hero.y) / ROW)) + ROWS_BELOW);
            for (int r = from; r <= to; ++r) blocked[static_cast<size_t>(c)][static_cast<size_t>(r)] = true;
        }
    }
    int startC = static_cast<int>(std::lround((std::clamp(hero.x, left, -left) - left) / step));
    startC = std::clamp(startC, 0, COLUMNS - 1);
    const int startR = ROWS_BELOW;
    // With the column above the hero clear to the top, its top cell is the one cell of the top row at the
    // least distance, so the search would find it first, by the straight way: climb on.
    const auto& above = blocked[static_cast<size_t>(startC)];
    if (std::find(above.begin() + startR + 1, above.end(), true) == above.end()) {
        laneX = columnX(startC);
        return true;
    }

    // The search runs on a copy of the grid framed by blocked cells, so a step needs no bounds check;
    // `closed` marks cells that are blocked or already reached. A column takes 64 cells, so a cell's row is
    // its low bits rather than a division.
    constexpr int STRIDE = 64;
    static_assert(STRIDE >= ROWS + 2);
    constexpr int PADDED = (COLUMNS + 2) * STRIDE;
    std::array<uint8_t, PADDED> closed;
    closed.fill(1);
    static_assert(sizeof(bool) == 1);
    for (int c = 0; c < COLUMNS; ++c)
        std::memcpy(&closed[static_cast<size_t>((c + 1) * STRIDE + 1)], blocked[static_cast<size_t>(c)].data(), ROWS);
    // One spare slot past the grid takes the parent writes of steps that go nowhere.
    constexpr int SINK = PADDED;
    std::array<int16_t, PADDED + 1> parent;
    std::array<int16_t, PADDED> queue;
    const int start = (startC + 1) * STRIDE + startR + 1;
    closed[static_cast<size_t>(start)] = 1;
    parent[static_cast<size_t>(start)] = static_cast<int16_t>(start);
    int head = 0, tail = 0, best = start, bestRow = start & (STRIDE - 1);
    queue[static_cast<size_t>(tail++)] = static_cast<int16_t>(start);
    // Sliding is tried first, so among equally short ways the one that slides early wins: the hero
    // slides at once and climbs with a clear way instead of braking under the next obstacle.
    constexpr int moves[4] = {-STRIDE, STRIDE, 1, -1};
    while (head < tail) {
        const int cell = queue[static_cast<size_t>(head++)];
        if (const int r = cell & (STRIDE - 1); r > bestRow) {
            best = cell;
            bestRow = r;
            // Nothing found later can be higher than the top row.
            if (r == ROWS) break;
        }
        // Without branches: whether a step is open is a coin flip the processor cannot guess.
        for (const int m : moves) {
            const int next = cell + m;
            const int open = closed[static_cast<size_t>(next)] ^ 1;
            parent[static_cast<size_t>(open ? next : SINK)] = static_cast<int16_t>(cell);
            queue[static_cast<size_t>(tail)] = static_cast<int16_t>(next);
            tail += open;
            closed[static_cast<size_t>(next)] = 1;
        }
    }
    auto column = [&](int cell) { return cell / STRIDE - 1; };
    auto row = [&](int cell) { return (cell & (STRIDE - 1)) - 1; };
    laneX = hero.x;
    if (best == start) return false;
    // Along the way found, from the hero: the first sideways step and the first step down, if any.
    std::array<int16_t, PADDED> path;
    int length = 0;
    for (int cell = best; cell != start; cell = parent[static_cast<size_t>(cell)])
        path[static_cast<size_t>(length++)] = static_cast<int16_t>(cell);
    std::reverse(path.begin(), path.begin() + length);
    const float stopping = 3.0f * std::max(speed, 0.0f) * std::max(speed, 0.0f) / 32.0f;
    int previous = start;
    for (int k = 0; k < length; ++k) {
        const int cell = path[static_cast<size_t>(k)];
        const int r = row(cell);
        if (r < row(previous)) return false;  // the way goes down first: lift the finger and sink
        if (column(cell) != column(previous)) {
            const float climbBefore = static_cast<float>(r - startR) * ROW;
            if (climbBefore > stopping + 0.3f) {
                // The slide is far enough up: climb straight on for now.
                laneX = columnX(startC);
                return true;
            }
            // Slide now, to the end of this sideways run.
            int end = k;
            while (end + 1 < length && row(path[static_cast<size_t>(end + 1)]) == r) ++end;
            const int targetC = column(path[static_cast<size_t>(end)]);
            laneX = columnX(targetC);
            // With the finger down the hero climbs while it slides: the whole band it sweeps must be clear,
            // else it lifts the finger and sinks until it is.
            const float dx = std::fabs(laneX - hero.x);
            const float frames = std::ceil(dx / SLIDE_PER_FRAME) + 1.0f;
            const float climb = frames * std::max(speed, 0.6f) * 3.0f / 60.0f + stopping + 0.1f;
            const int rows = static_cast<int>(std::ceil(climb / ROW));
            for (int c = std::min(startC, targetC); c <= std::max(startC, targetC); ++c)
                for (int rr = startR; rr <= std::min(ROWS - 1, startR + rows); ++rr)
                    if (blocked[static_cast<size_t>(c)][static_cast<size_t>(rr)]) return false;
            return true;
        }
        previous = cell;
    }
    laneX = columnX(startC);
    return true;
}

void AutoPlay::CollectColliders(GameObject& object, int depth, GameObject* block) {
    if (depth == 2) block = &object;
    // Sheet, category group and pooled block: an idle pooled block shows nothing. Below a block that is
    // out, parts switched off (a gate's current) are read too: they come back.
    if (depth <= 2 && !object.activeInHierarchy()) return;
    for (const auto& component : object.components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && !collider->isTrigger()) {
            colliders_.push_back(collider);
            blocks_.push_back(block);
        }
    for (size_t i = 0; i < object.childCount(); ++i) CollectColliders(*object.GetChild(i), depth + 1, block);
}

AutoPlay::Latent& AutoPlay::LatentOf(const Collider* collider) {
    const size_t slot = (reinterpret_cast<uintptr_t>(collider) >> 4) % LATENT_SLOTS;
    for (size_t probe = 0; probe < 16; ++probe) {
        Latent& m = latents_[(slot + probe) % LATENT_SLOTS];
        if (m.collider == collider) return m;
        if (!m.collider) {
            m.collider = collider;
            return m;
        }
    }
    Latent& reused = latents_[slot];
    reused = Latent{};
    reused.collider = collider;
    return reused;
}

AutoPlay::Track& AutoPlay::TrackOf(const Collider* collider) {
    size_t slot = (reinterpret_cast<uintptr_t>(collider) >> 4) % TRACK_SLOTS;
    for (size_t probe = 0; probe < 8; ++probe) {
        Track& t = tracks_[(slot + probe) % TRACK_SLOTS];
        if (t.collider == collider || t.frame + 1 < Time::frameCount()) return t;
    }
    return tracks_[slot];
}

void AutoPlay::Awake() {
    // Room for the largest sheets from the start, so no sheet costs the run an allocation.
    constexpr size_t PARTS_ROOM = 512;
    colliders_.reserve(PARTS_ROOM * sheetParts_.size());
    blocks_.reserve(PARTS_ROOM * sheetParts_.size());
    shapes_.reserve(PARTS_ROOM * sheetParts_.size());
    for (SheetParts& p : sheetParts_) {
        p.colliders.reserve(PARTS_ROOM);
        p.blocks.reserve(PARTS_ROOM);
    }
}

void AutoPlay::ReadObstacles() {
    if (Player::instance) laneZ_ = Player::instance->transform().position().z;
    colliders_.clear();
    blocks_.clear();
    shapes_.clear();
    // A sheet's parts only change when it is refilled, so each sheet's list is gathered once per fill.
    if (ObstacleManager* manager = ObstacleManager::instance)
        for (ObstacleSheet* sheet : manager->sheetControllers) {
            SheetParts* parts = nullptr;
            for (SheetParts& p : sheetParts_)
                if (p.sheet == sheet) parts = &p;
            if (!parts)
                for (SheetParts& p : sheetParts_)
                    if (!p.sheet || std::find(manager->sheetControllers.begin(), manager->sheetControllers.end(), p.sheet) ==
                                        manager->sheetControllers.end()) {
                        parts = &p;
                        parts->sheet = nullptr;
                        break;
                    }
            if (!parts) continue;
            const float y = sheet->transform().position().y;
            if (parts->sheet != sheet || parts->templateList != sheet->templateList || parts->y != y) {
                parts->sheet = sheet;
                parts->templateList = sheet->templateList;
                parts->y = y;
                colliders_.clear();
                blocks_.clear();
                CollectColliders(sheet->gameObject(), 0, nullptr);
                parts->colliders.clear();
                for (Collider* c : colliders_) parts->colliders.emplace_back(c);
                parts->blocks.assign(blocks_.begin(), blocks_.end());
            }
        }
    colliders_.clear();
    blocks_.clear();
    for (const SheetParts& p : sheetParts_) {
        if (!p.sheet) continue;
        for (size_t i = 0; i < p.colliders.size(); ++i)
            if (Collider* c = p.colliders[i].get()) {
                colliders_.push_back(c);
                blocks_.push_back(p.blocks[i]);
            }
    }
    const float heroY = Player::instance ? Player::instance->transform().position().y : 0.0f;
    const float climbSpeed = Player::instance ? std::max(1.0f, 3.0f * Player::instance->TargetSpeed()) : 6.75f;
    for (size_t index = 0; index < colliders_.size(); ++index) {
        Collider* collider = colliders_[index];
        // What is far above or below the view the plan covers is not read at all.
        const float y = collider->transform().position().y;
        if (y < heroY - VIEW_BELOW || y > heroY + VIEW_ABOVE) continue;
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
        const std::array<Vec3, 8> now = ScreenShape::BoxCorners(collider->transform().localToWorldMatrix(), center, half);
        Track& track = TrackOf(collider);
        const bool moving = track.collider == collider && track.frame + 1 == Time::frameCount();
        const Quat rotation = collider->transform().rotation();
        // A part that has stood still since the frame before last has the outline it had last frame.
        const bool still = moving && now == track.corners && rotation == track.rotation;
        ScreenShape shape;
        bool spinning = false;
        if (still && track.stillShapeKnown) {
            shape = track.stillShape;
            shape.spans = &track.stillSpans;
        } else {
            // Now and where it will be if it keeps moving as it did since the last frame.
            std::array<Vec3, 16> swept;
            for (size_t k = 0; k < 8; ++k) {
                swept[k] = now[k];
                swept[k + 8] = moving ? now[k] + (now[k] - track.corners[k]) * LEAD_FRAMES : now[k];
            }
            const Quat turn = rotation * glm::inverse(track.rotation);
            spinning = moving && std::fabs(turn.w) < SPIN_COS && std::fabs(turn.z) > 0.9f * glm::length(Vec3(turn.x, turn.y, turn.z));
            shape = ScreenShape::FromPoints(swept.data(), 16);
            if (spinning && blocks_[index]) {
                // A bar spinning in the lane's plane about a pivot inside it sweeps a disc: keep the disc clear.
                const Vec3 pivot = blocks_[index]->transform().position();
                float low, high;
                if (shape.SpanInSlabX(pivot.x - 0.01f, pivot.x + 0.01f, low, high) && low <= pivot.y && high >= pivot.y) {
                    float radius = 0;
                    for (const Vec3& c : now) radius = std::max(radius, glm::length(Vec2(c.x - pivot.x, c.y - pivot.y)));
                    radius /= std::cos(Mathf::PI / 8.0f);
                    std::array<Vec3, 8> disc;
                    for (int k = 0; k < 8; ++k) {
                        const float a = Mathf::PI / 4.0f * static_cast<float>(k);
                        disc[static_cast<size_t>(k)] = Vec3(pivot.x + radius * std::cos(a), pivot.y + radius * std::sin(a),
                                                            k % 2 ? shape.minZ : shape.maxZ);
                    }
                    shape = ScreenShape::FromPoints(disc.data(), 8);
                }
            }
        }
        track.collider = collider;
        track.frame = Time::frameCount();
        track.corners = now;
        track.rotation = rotation;
        const bool wasKnown = track.stillShapeKnown;
        track.stillShapeKnown = still && !spinning;
        if (track.stillShapeKnown && !wasKnown) {
            track.stillShape = shape;
            track.stillSpans.known.fill(0);
        }
        // Something switched off or away from the lane's plane (a lowered mole) leaves its place free for a
        // moment after it goes; after that it may be back any time, so its place counts as taken.
        const bool inLane = shape.maxZ >= laneZ_ - LANE_DEPTH && shape.minZ <= laneZ_ + LANE_DEPTH;
        const bool shown = inLane && collider->enabled() && collider->gameObject().activeInHierarchy();
        Latent& memory = LatentOf(collider);
        const double clock = Time::time();
        if (shown) {
            // Coming back after an absence tells how long this part stays away.
            if (memory.seenShown && memory.absent) memory.awaySeconds = std::max(0.3, clock - memory.lastShown);
            memory.seenShown = true;
            memory.absent = false;
            memory.lastShown = clock;
        } else if (memory.seenShown) {
            memory.absent = true;
            // Its place is free only if the hero can be past it before it is due back.
            const float past = std::max(0.0f, shape.max.y + 0.5f - heroY);
            const double due = memory.lastShown + memory.awaySeconds * 0.85;
            if (clock + past / climbSpeed < due) continue;
        } else if (!(collider->enabled() && collider->gameObject().activeInHierarchy())) {
            // Never seen in the lane and switched off: free until it shows. Out there in depth (a mole
            // that started down), it counts as taken until it has come up once.
            continue;
        }
        shapes_.push_back(shape);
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

bool AutoPlay::TapCoveringPanel() {
    // A person deals with whatever covers the menu first: spins the wheel, takes the prize, closes an offer or a popup.
    Button* target = nullptr;
    if (const BonusManager* bonus = BonusManager::instance; bonus && bonus->IsOpen()) {
        if (bonus->spinButton && bonus->wheelMovement && !bonus->wheelMovement->isSpinning && !bonus->wheelMovement->finishedSpinning)
            target = bonus->spinButton->GetComponent<Button>();
    } else if (const PrizeManager* prize = PrizeManager::instance; prize && prize->IsShowing()) {
        if (!prize->buttons.empty()) target = prize->buttons.front();
    } else if (BundleUI::instance && BundleUI::instance->IsOpen) {
        target = BundleUI::instance->closeButton;
    } else if (const PopupManager* popups = PopupManager::instance; popups && popups->isPopupOn) {
        if (const PopupEventObject* shown = popups->shownChild()) target = shown->closeButton;
    } else {
        return false;
    }
    if (tapWait_ > 0) {
        tapWait_ -= Time::deltaTime();
        return true;
    }
    if (target && target->gameObject().activeInHierarchy() && target->IsInteractable()) {
        // A prize panel over a finished climb is part of the run; its replay presses the same button then.
        if (RunReplay* replay = RunReplay::current()) replay->BotPressed(*target);
        target->Press();
        tapWait_ = TAP_PAUSE_SECONDS;
    }
    return true;
}

void AutoPlay::TapStartScreen() {
    if (tapWait_ > 0) {
        tapWait_ -= Time::deltaTime();
        return;
    }
    StartScreen* menu = StartScreen::instance;
    for (Button* b : {menu->touchToStart, menu->playButton})
        if (b && b->gameObject().activeInHierarchy() && b->IsInteractable()) {
            b->Press();
            tapWait_ = TAP_PAUSE_SECONDS;
            return;
        }
}

void AutoPlay::TapGameOverScreen() {
    // After a fall a person takes every continue on offer (the ad, then coins while the wallet covers them),
    // declines otherwise and taps restart on the final panel. Touches fed from a component arrive after the UI
    // has read the frame's input, so the bot presses the button the way the UI kit offers to bots and tests.
    if (tapWait_ > 0) {
        tapWait_ -= Time::deltaTime();
        return;
    }
    GameOverScreen* screen = GameOverScreen::instance;
    if (!screen) return;
    auto usable = [](Button* b) { return b && b->gameObject().activeInHierarchy() && b->IsInteractable(); };
    Button* target = nullptr;
    switch (screen->state()) {
        case GameOverScreen::State::AdOffer: target = screen->watchAdButton; break;
        case GameOverScreen::State::CoinOffer: {
            const int count = Player::instance ? Player::instance->continueCount : 0;
            const bool affordable = CurrencyManager::instance && CurrencyManager::instance->Currency.CanPurchase(
                                                                     Currency(0, 0, 0, GameOverScreen::ContinueCost(count)));
            if (affordable) target = screen->payCoinsButton;
            for (Button* b : screen->declineButtons)
                if (!target && usable(b)) target = b;
            break;
        }
        case GameOverScreen::State::FinalPanel:
            // Now and then back to the menu, as a person does, where a new day's wheel and the popups wait.
            target = (RunStats::runsFinished % MENU_EVERY_RUNS == 0 && usable(screen->backButton)) ? screen->backButton
                                                                                                   : screen->restartButton;
            break;
        case GameOverScreen::State::Hidden: break;
    }
    if (!usable(target)) return;
    // A continue is part of the run, so its replay presses the same button at the same frame.
    if (RunReplay* replay = RunReplay::current()) replay->BotPressed(*target);
    target->Press();
    tapWait_ = TAP_PAUSE_SECONDS;
}

void AutoPlay::Update() {
    Player* player = Player::instance;
    if (!player) return;
    const float h = static_cast<float>(Application::screenHeight());
    if (!player->gameStarted || player->gameOver) {
        // A person taps the menu to start; after a fall the finger comes off the glass.
        if (TapCoveringPanel()) {
            Release();
        } else if (StartScreen::instance && StartScreen::instance->shown) {
            Release();
            TapStartScreen();
            Press(Vec2(player->ScreenXOfLaneX(0), h * 0.4f));
        } else if (player->gameOver) {
            Release();
            TapGameOverScreen();
            bestHeight_ = -1000.0f;
            progressHeight_ = -1000.0f;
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
    // Waiting sinks the hero; past a little over two units the camera lets it go, so it must climb. A wait
    // that gains nothing for a while is given up too, as a person would try the way anyway.
    if (pos.y > bestHeight_ - 0.5f && pos.y > progressHeight_ + 0.5f) {
        progressHeight_ = pos.y;
        progressTime_ = 0;
    }
    progressTime_ += Time::deltaTime();
    const bool mustClimb = pos.y < bestHeight_ - 2.0f || progressTime_ > STALL_SECONDS;
    if (progressTime_ > STALL_SECONDS + 0.5f) progressTime_ = 0;
    if (go || mustClimb || player->isBoosting) {
        const float step = std::clamp(laneX - pos.x, -SLIDE_PER_FRAME, SLIDE_PER_FRAME);
        Press(Vec2(player->ScreenXOfLaneX(pos.x + step), h * 0.4f));
    } else {
        Release();
        releasedFor_ += Time::deltaTime();
    }
}

}  // namespace zk
