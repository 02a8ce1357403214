/*
 * Moves the hero of the guided run and brings it back after each death. HoldUpdate turns the first
 * unclaimed touch into sideways position and climbing speed, raises the score with height and
 * passes it to Tutorial. GameOver leads through ContinueRun to a restart at the last safe spot
 * reached, where the hero waits for a new touch. gameOver, startedMoving and stopMovement decide
 * which parts of the frame's work run.
 */
#include "tutorial/TutorialPlayer.h"

#include "customisation/CharacterManager.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "run/CameraMovement.h"
#include "run/PersistentUI.h"
#include "run/RhythmManager.h"
#include "services/AnalyticsManager.h"
#include "shell/AudioManager.h"
#include "shell/WipeAnimation.h"
#include "tutorial/Tutorial.h"

#include <cmath>

namespace zk {

namespace {

int HudScore() { return PersistentUI::instance ? PersistentUI::instance->score : 0; }

/// The first touch no panel took, if any.
const Touch* FirstFreeTouch() {
    for (const Touch& t : Input::touches())
        if (!Input::IsFingerClaimed(t.fingerId)) return &t;
    return nullptr;
}

}  // namespace

void TutorialPlayer::StartGame() {
    gameStarted = true;
    SetBankAxis();
}

void TutorialPlayer::Update() {
    HoldUpdate();
    // A dead hero tumbles as it was flung; banking would straighten it.
    if (gameOver) return;
    // The tilt follows the lane position: none at the centre, maxBank at x = xBound, and the
    // opposite way on the left.
    transform().SetLocalEulerAngles(bankAxis * maxBank * (transform().position().x / xBound));
}

// Runs at the first touch of each life, since ContinueRunRoutine clears startedMoving. The hand
// must stop being kinematic first, because a kinematic body does not react to forces.
void TutorialPlayer::DropDragHand() {
    startedMoving = true;
    if (dragHand) {
        dragHand->SetIsKinematic(false);
        dragHand->AddForce(Vec3(0, -60, 0), ForceMode::VelocityChange);
        dragHand->AddTorque(dragHand->transform().forward() * 170.0f);
    }
    if (tutorialAnimation) Tween::Cancel(*tutorialAnimation);
    if (dragAnimation) Tween::Cancel(*dragAnimation);
    if (tutorialAnimation) tutorialAnimation->SetActive(false);
}

void TutorialPlayer::HoldUpdate() {
    if (gameOver || !gameObject().activeInHierarchy()) return;
    Vec3 position = transform().position();
    const Touch* touch = FirstFreeTouch();
    const bool holding = touch != nullptr;

    if (holding && gameStarted) {
        if (tutorial && !tutorial->instructionText.empty()) {
            WipeAnimation* last = tutorial->instructionText.back();
            // A text still wiping in is left alone, so an early touch cannot cut the death message
            // short.
            if (last && last->maskedImage && last->maskedImage->fillAmount >= 1.0f) last->Unwipe();
        }
        if (!startedMoving) DropDragHand();
    }
    if (stopMovement || !startedMoving || !gameStarted) return;

    const float targetSpeed = TargetSpeed();
    const float dt = Time::deltaTime();
    if (holding) {
        if (speed < targetSpeed)
            speed += dt * 32.0f;
        else if (speed > targetSpeed)
            speed = targetSpeed;
        // One point per 3 units: y 20 gives 6. Only a score above the displayed one is reported,
        // so climbing again after a death repeats no stage report.
        const int heightScore = static_cast<int>(std::trunc(position.y / 3.0f));
        if (HudScore() < heightScore && PersistentUI::instance) {
            PersistentUI::instance->ChangeScore(heightScore);
            if (tutorial) tutorial->Advance(heightScore);
        }
        const float w = static_cast<float>(Application::screenWidth());
        const float h = static_cast<float>(Application::screenHeight());
        // The centre of the screen maps to x 0. On a 9:16 screen the last factors cancel out and
        // the edges map to -xBound and xBound; a wider screen reaches proportionally further.
        position.x = 2.0f * xBound * (touch->position.x / w - 0.5f) * (w / h) * 16.0f / 9.0f;
    } else if (speed > targetSpeed * -0.25f) {
        // Without a touch the speed falls past zero to about a quarter of the target, downwards: a
        // target of 4 ends near -1. TutorialBlocker opens once the speed is no longer above zero.
        speed += dt * -16.0f;
    }
    transform().SetPosition(position + Vec3(0, 1, 0) * (dt * 3.0f * speed));
    if (CameraMovement::instance) CameraMovement::instance->MoveWithCharacter();
}

void TutorialPlayer::OnBecameInvisible() {
    if (gameOver || !startedMoving || !gameStarted) return;
    Player::OnBecameInvisible();
    // ContinueRunRoutine reads this after its one-second wait to pick the message.
    deathByCamera = true;
}

Routine TutorialPlayer::GameOver() {
    gameOver = true;
    ++deaths;
    co_await WaitForEndOfFrame();
    Tween::Cancel(gameObject());
    if (SaveManager::instance && SaveManager::instance->saveData && HudScore() > SaveManager::instance->saveData->player_highScore)
        SaveManager::instance->saveData->player_highScore = HudScore();
    if (AudioManager::instance) {
        AudioManager::instance->PlayAudioClip(SFXType::Lose, 0.5f);
        if (AudioManager::instance->BGMAudioSource) AudioManager::instance->BGMAudioSource->Stop();
    }
    if (RhythmManager::instance) RhythmManager::instance->currentTrack = nullptr;
    ContinueRun();
}

// Safe spots are scores in ascending order, as the loop stops at the first one above the score.
// With spots 5, 12 and 20, a score of 14 gives 12 and a height of 36; below the first spot the
// result is 0.
float TutorialPlayer::SafeHeight() const {
    float safe = 0.0f;
    const float score = static_cast<float>(HudScore());
    for (float spot : tutorialSafeSpots) {
        if (spot > score) break;
        safe = spot;
    }
    return 3.0f * safe;
}

Routine TutorialPlayer::ContinueRunRoutine() {
    Tween::Cancel(gameObject());
    co_await WaitForSeconds(1.0f);
    // With this cleared the revived hero stays put until the next touch.
    startedMoving = false;
    gameOver = false;
    speed = 0.0f;
    if (rigidBody) {
        rigidBody->SetIsKinematic(true);
        rigidBody->SetVelocity(Vec3(0));
        rigidBody->SetAngularVelocity(Vec3(0));
    }
    transform().SetPosition(Vec3(0, SafeHeight(), 0));
    transform().SetRotation(Quat(1, 0, 0, 0));
    if (rigidBody) rigidBody->SetIsKinematic(false);
    if (CameraMovement::instance) CameraMovement::instance->RestartCurrentCamera();
    if (deathByCamera) {
        // Cleared on use, or a later crash into an obstacle would be explained as leaving the
        // screen.
        deathByCamera = false;
        if (tutorial) tutorial->DeathByCamera();
    } else if (tutorial) {
        tutorial->DeathByObstacle();
    }
    if (RhythmManager::instance) {
        const TrackRewardObject* track = CharacterManager::instance ? CharacterManager::instance->currentCharacter.track : nullptr;
        RhythmManager::instance->ChangeSong(track ? *track : RhythmManager::DefaultTrack(), false, true);
    }
}

void TutorialPlayer::OnTutorialEnd() {
    SaveManager* saves = SaveManager::instance;
    if (!saves || !saves->saveData) return;
    SaveData& save = *saves->saveData;
    const int shown = PersistentUI::instance ? PersistentUI::instance->shownScore : HudScore();
    // The record becomes at least one more than the score shown: 24 shown gives 25.
    if (shown + 1 > save.player_highScore) save.player_highScore = shown + 1;
    // Only Intro moves on to Game, so a replay from a later step keeps its progress. The change
    // comes before Save so that it is stored too.
    if (save.tutorialStep == TutorialStep::Intro) {
        save.tutorialStep = TutorialStep::Game;
        if (AnalyticsManager::instance) AnalyticsManager::instance->TutorialStep(save.tutorialStep);
    }
    saves->Save();
}

}  // namespace zk
