/*
 * Turns the touches on screen into two held states, left and right, rebuilt from nothing each
 * frame. Set compares each state with the last one sent, so the flippers hear a press or release
 * only when it changes.
 */
#include "pinball/table/PaddleTouchControls.h"

#include "pinball/table/Paddle.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"

namespace zk {

void PaddleTouchControls::Update() {
    bool left = false, right = false;
    if (acceptInput) {
        const float half = static_cast<float>(Application::screenWidth()) * 0.5f;
        for (const Touch& touch : Input::touches()) {
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
            // A claimed finger counts for neither side, so claiming one mid-hold releases its
            // flippers unless another finger holds them.
            if (Input::IsFingerClaimed(touch.fingerId)) continue;
            (touch.position.x < half ? left : right) = true;
        }
    }
    Set(leftPaddles, left, leftDown_);
    Set(rightPaddles, right, rightDown_);
}

void PaddleTouchControls::OnDisable() {
    Set(leftPaddles, false, leftDown_);
    Set(rightPaddles, false, rightDown_);
}

void PaddleTouchControls::Set(std::vector<Paddle*>& paddles, bool press, bool& state) {
    if (press == state) return;
    state = press;
    for (Paddle* paddle : paddles) {
        if (press)
            paddle->PaddlePress();
        else
            paddle->PaddleRelease();
    }
}

}  // namespace zk
