#include "run/StartScreen.h"

#include "platform/core/Input.h"
#include "run/CameraMovement.h"
#include "run/Player.h"

namespace zk {

void StartScreen::Update() {
    if (!shown) return;
    for (const Touch& touch : Input::touches())
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled && !Input::IsFingerClaimed(touch.fingerId)) {
            StartGame();
            return;
        }
}

void StartScreen::StartGame() {
    if (!shown) return;
    shown = false;
    if (CameraMovement::instance) CameraMovement::instance->StartGame();
}

}  // namespace zk
