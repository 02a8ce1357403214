/*
 * Plays the guided run by feeding one synthetic finger into Input. Each frame of a live run it
 * gathers the solid boxes and the blocker from the obstacle sheets, decides whether to let go for
 * the blocker, and otherwise holds the finger over the lane AutoPlay chooses. Press and Release
 * share down_, so a touch begins and ends once.
 */
#include "tutorial/TutorialAutoPlay.h"

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"
#include "tutorial/TutorialBlocker.h"
#include "tutorial/TutorialPlayer.h"

#include <algorithm>

namespace zk {

namespace {

/// How far below the bar the bot lets go: deep enough in the zone that the glide to a stop stays inside it.
constexpr float RELEASE_BELOW_BAR = 3.0f;
/// The bar has slid far enough aside to climb past it.
constexpr float OPEN_X = 3.2f;

// Recurses through active objects only. A blocker ends the descent, so its bar is not listed as a
// wall to steer around; Update treats it separately.
void CollectShapes(GameObject& object, std::vector<ScreenShape>& out, TutorialBlocker*& blocker) {
    if (!object.activeInHierarchy()) return;
    if (auto* found = object.GetComponent<TutorialBlocker>()) {
        blocker = found;
        return;
    }
    for (const auto& component : object.components())
        if (auto* box = dynamic_cast<BoxCollider*>(component.get()); box && !box->isTrigger() && box->enabled())
            out.push_back(ScreenShape::FromBox(object.transform().localToWorldMatrix(), box->center(), box->size() * 0.5f));
    for (size_t i = 0; i < object.childCount(); ++i) CollectShapes(*object.GetChild(i), out, blocker);
}

}  // namespace

void TutorialAutoPlay::ReadObstacles() {
    // Rebuilt on each read, so neither the shapes nor the blocker pointer outlives a change of
    // sheets.
    shapes_.clear();
    blocker_ = nullptr;
    if (!ObstacleManager::instance) return;
    for (ObstacleSheet* sheet : ObstacleManager::instance->sheetControllers)
        if (sheet) CollectShapes(sheet->gameObject(), shapes_, blocker_);
}

void TutorialAutoPlay::Press(Vec2 screen) {
    if (!down_)
        Input::FingerDown(AutoPlay::FINGER_ID, screen);
    else
        Input::FingerMove(AutoPlay::FINGER_ID, screen);
    down_ = true;
}

void TutorialAutoPlay::Release() {
    if (down_) Input::FingerUp(AutoPlay::FINGER_ID, Vec2(0));
    down_ = false;
}

// Lifts a finger still held, which would otherwise stay down in Input with nobody to release it.
void TutorialAutoPlay::OnDisable() { Release(); }

void TutorialAutoPlay::Update() {
    auto* player = dynamic_cast<TutorialPlayer*>(Player::instance);
    if (!player || !player->gameStarted) return;
    if (player->gameOver) {
        Release();
        // Refilled on every dead frame, so the 0.8 s count down only after the hero has revived.
        readFor_ = READ_SECONDS;
        return;
    }
    if (readFor_ > 0) {
        readFor_ -= Time::deltaTime();
        return;
    }
    const float h = static_cast<float>(Application::screenHeight());
    const Vec3 pos = player->transform().position();
    ReadObstacles();

    if (blocker_ && !blocker_->isComplete) {
        const float below = blocker_->transform().position().y - pos.y;
        // With the bar at y 30, the bot stays off the screen from y 27 until the blocker is
        // complete.
        if (below > 0.0f && below <= RELEASE_BELOW_BAR) {
            Release();
            return;
        }
    } else if (blocker_ && std::abs(blocker_->transform().localPosition().x) < OPEN_X && blocker_->transform().position().y > pos.y) {
        // Opening: wait below for the bar to clear the lane.
        Release();
        return;
    }
    float laneX = pos.x;
    AutoPlay::Choose(shapes_, Vec2(pos.x, pos.y), 0.32f, player->xBound, player->CurrentSpeed(), laneX);
    // HoldUpdate puts the hero straight under the finger, so the sideways speed has to be limited
    // here.
    const float step = std::clamp(laneX - pos.x, -AutoPlay::SLIDE_PER_FRAME, AutoPlay::SLIDE_PER_FRAME);
    Press(Vec2(player->ScreenXOfLaneX(pos.x + step), h * 0.4f));
}

}  // namespace zk
