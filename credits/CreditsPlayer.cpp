/*
 * Moves the credits hero by touch: a held finger sets its place across the lane and lifts it, and
 * letting go slows it until it sinks. Nothing moves until `StartGame` has run and a finger has
 * touched. Ending sets `gameOver`, which also stops the steering.
 */
#include "credits/CreditsPlayer.h"

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "run/CameraMovement.h"
#include "shell/LoadingManager.h"

namespace zk {

void CreditsPlayer::StartGame() {
    gameStarted = true;
    SetBankAxis();
}

void CreditsPlayer::Update() {
    HoldUpdate();
    const float x = transform().position().x;
    transform().SetLocalEulerAngles(bankAxis * maxBank * (x / xBound));
}

void CreditsPlayer::HoldUpdate() {
    if (gameOver || !gameObject().activeInHierarchy()) return;
    const Touch* touch = nullptr;
    for (const Touch& t : Input::touches())
        if (!Input::IsFingerClaimed(t.fingerId)) {
            touch = &t;
            break;
        }
    if (touch && gameStarted) startedMoving = true;
    if (!startedMoving || !gameStarted || stopMovement) return;

    const float b = CreditsTargetSpeed();
    const float dt = Time::deltaTime();
    Vec3 position = transform().position();
    if (touch) {
        // At b = 2.25 a hold speeds up to about 1.125, and a speed between that and 2.25 is left
        // as it is.
        if (speed < b / 2.0f)
            speed += dt * HOLD_ACCELERATION;
        else if (speed > b)
            speed = b / 2.0f;
        const float w = static_cast<float>(Application::screenWidth());
        const float h = static_cast<float>(Application::screenHeight());
        // On a 1080 by 1920 screen the aspect factors cancel to 1, so a finger at x = 810 gives
        // half of `xBound`.
        position.x = xBound * (touch->position.x / w - 0.5f) * 2.0f * (w / h) * 16.0f / 9.0f;
    } else if (speed > -b / 4.0f) {
        speed -= dt * RELEASE_DECELERATION;
    }
    position.y += dt * 3.0f * speed;
    transform().SetPosition(position);
    if (CameraMovement::instance) CameraMovement::instance->MoveWithCharacter();
}

void CreditsPlayer::TriggerEntered(Collider& other) {
    if (stopMovement || !other.CompareTag("Portal")) return;
    if (CameraMovement::instance) CameraMovement::instance->SwitchGameCamera();
    SpecialPassed();
    other.gameObject().SetActive(false);
}

void CreditsPlayer::EndCredits() {
    if (gameOver) return;
    // Set before the coroutine starts, so a second call returns above and starts no second one.
    gameOver = true;
    StartCoroutine(GameOver());
}

Routine CreditsPlayer::GameOver() {
    gameOver = true;
    co_await NextFrame();
    if (LoadingManager::instance) LoadingManager::instance->LoadScene("Main", true, false);
}

}  // namespace zk
