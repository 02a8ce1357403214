/*
 * Turns finger and key events into state that game code polls each frame, and raises OnChanged for
 * the changes it takes in. BeginFrame opens a frame by clearing what belonged to the last one; the
 * feeding calls then add to it. A touch starts as Began, turns Moved or Stationary, and stays
 * visible as Ended until the next BeginFrame drops it. The feeding calls ask Held first, so held
 * player input leaves the state untouched.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace zk {

// Skips finished touches, so a finger lifted and pressed again within one frame gets a new entry
// instead of reviving the ended one. The pointer holds only until the touch list changes.
Touch* Input::Find(int fingerId) {
    for (auto& t : state.touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

// Unlike Find, this also returns a touch that has already ended but is still listed.
const Touch* Input::FindTouch(int fingerId) {
    for (const auto& t : state.touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::GetKeyDown(Key key) { return std::find(state.keysDown.begin(), state.keysDown.end(), key) != state.keysDown.end(); }

bool Input::GetKeyUp(Key key) { return std::find(state.keysUp.begin(), state.keysUp.end(), key) != state.keysUp.end(); }

void Input::BeginFrame() {
    // Runs before the pending ups are applied; the other way round, those touches would vanish
    // before their Ended phase was seen.
    std::erase_if(state.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : state.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    state.keysDown.clear();
    state.keysUp.clear();
    for (int id : state.pendingUps)
        if (Touch* t = Find(id)) t->phase = TouchPhase::Ended;
    state.pendingUps.clear();
    // A finger the interface took stays taken until it lifts.
    std::erase_if(state.claimed, [](int id) { return Find(id) == nullptr; });
}

bool Input::Held(const InputChange& change) {
    // A live RecordedFeed lets changes through even while player input is held.
    if (!holdPlayerInput || recordedFeeds_ > 0) return false;
    OnHeld.Invoke(change);
    return true;
}

void Input::FingerDown(int fingerId, Vec2 screenPos) {
    if (Held({InputChange::Kind::Down, fingerId, screenPos})) return;
    // A repeated down for a live finger moves its touch, so one id never has two live entries.
    if (Touch* t = Find(fingerId)) {
        t->deltaPosition += screenPos - t->position;
        t->position = screenPos;
        OnChanged.Invoke({InputChange::Kind::Down, fingerId, screenPos});
        return;
    }
    state.touches.push_back({fingerId, screenPos, {0, 0}, TouchPhase::Began});
    OnChanged.Invoke({InputChange::Kind::Down, fingerId, screenPos});
}

void Input::FingerMove(int fingerId, Vec2 screenPos) {
    if (Held({InputChange::Kind::Move, fingerId, screenPos})) return;
    Touch* t = Find(fingerId);
    if (!t) return;
    // Deltas add up within a frame: moves of 3 and then 4 pixels leave 7.
    t->deltaPosition += screenPos - t->position;
    t->position = screenPos;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    OnChanged.Invoke({InputChange::Kind::Move, fingerId, screenPos});
}

void Input::FingerUp(int fingerId, Vec2 screenPos) {
    if (Held({InputChange::Kind::Up, fingerId, screenPos})) return;
    Touch* t = Find(fingerId);
    if (!t) return;
    t->deltaPosition += screenPos - t->position;
    t->position = screenPos;
    OnChanged.Invoke({InputChange::Kind::Up, fingerId, screenPos});
    // A tap that begins and ends in one frame still shows its Began phase this frame; it ends next frame.
    if (t->phase == TouchPhase::Began) {
        state.pendingUps.push_back(fingerId);
        return;
    }
    t->phase = TouchPhase::Ended;
}

void Input::PressKey(Key key) {
    if (Held({InputChange::Kind::KeyDown, 0, {0, 0}, key})) return;
    state.keysDown.push_back(key);
    OnChanged.Invoke({InputChange::Kind::KeyDown, 0, {0, 0}, key});
}

void Input::ReleaseKey(Key key) {
    if (Held({InputChange::Kind::KeyUp, 0, {0, 0}, key})) return;
    state.keysUp.push_back(key);
    OnChanged.Invoke({InputChange::Kind::KeyUp, 0, {0, 0}, key});
}

void Input::Reset() {
    // The count of live RecordedFeed objects is left alone, because their destructors still have
    // to bring it back down.
    state = InputState{};
    holdPlayerInput = false;
}

void Input::ClaimFinger(int fingerId) {
    if (!IsFingerClaimed(fingerId)) state.claimed.push_back(fingerId);
}

bool Input::IsFingerClaimed(int fingerId) {
    return std::find(state.claimed.begin(), state.claimed.end(), fingerId) != state.claimed.end();
}

}  // namespace zk
