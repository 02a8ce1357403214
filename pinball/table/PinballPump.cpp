/*
 * Animates the pump and, once per round, releases extra balls after its first use. Pump sets
 * usedPump and the delay, Update counts the delay down and starts SpawnBalls, and that coroutine
 * adds copies of the main ball to spawnedBalls. ResetRound must run between rounds, since it alone
 * clears the flags that hold back a second release.
 */
#include "pinball/table/PinballPump.h"

#include "pinball/table/PinballController.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/physics/Rigidbody.h"
#include "services/SocialManager.h"
#include "shell/AudioManager.h"

#include <algorithm>

namespace zk {

void PinballPump::Pump() {
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_pump, 1.0f);
    if (pump) {
        // The running tween is cancelled first, so a quick press and release do not pull the scale
        // two ways.
        Tween::Cancel(*pump);
        Tween::Scale(*pump, pumpEndSca, 0.1f);
    }
    if (pumpJoint) {
        Tween::Cancel(*pumpJoint);
        Tween::MoveLocal(*pumpJoint, pumpEndPos, 0.1f);
    }
    // Later presses in the round only move the pump; they neither restart the delay nor add balls.
    if (!usedPump) {
        ballSpawnTimer = spawnDelay;
        usedPump = true;
        if (PinballController* table = PinballController::instance) table->SetHint(table->tapPumpAnimation, false);
    }
    pumpIdleTimer = 0.0f;
}

void PinballPump::ReleasePump() {
    if (pump) {
        Tween::Cancel(*pump);
        Tween::Scale(*pump, pumpStartSca, 0.1f);
    }
    if (pumpJoint) {
        Tween::Cancel(*pumpJoint);
        Tween::MoveLocal(*pumpJoint, pumpStartPos, 0.1f);
    }
}

void PinballPump::Update() {
    const float dt = Time::deltaTime();
    // Idle time counts only while the pump rests at exactly its start scale, so it stands still
    // during a press or a nudge.
    if (pump && pump->transform().localScale() == pumpStartSca) {
        pumpIdleTimer += dt;
        if (pumpIdleTimer > idleSeconds) {
            // A small nudge invites the player to try the pump.
            Tween::Scale(*pump, pumpEndSca * 0.7f, 0.1f).SetPingPong().SetRepeat(1);
            pumpIdleTimer = 0.0f;
        }
    }
    if (!usedPump) return;
    PinballController* table = PinballController::instance;
    const bool fired = table && table->ballFired;
    // The delay runs only while the main ball is in play. If it is still on the plunger, the
    // release starts at once, and timerComplete keeps it to one.
    if (ballSpawnTimer > 0.0f && fired) {
        ballSpawnTimer -= dt;
    } else if (!timerComplete) {
        timerComplete = true;
        ballSpawnRoutine = StartCoroutine(SpawnBalls());
    }
}

Routine PinballPump::SpawnBalls() {
    PinballController* table = PinballController::instance;
    if (!table) co_return;
    batteryBall = table->ball;
    for (int i = 0; i < extraBalls; ++i) {
        if (i > 0) co_await WaitForSeconds(extraBallInterval);
        // The table may have gone during the wait, so it is fetched again, and a prize won
        // meanwhile ends the release.
        table = PinballController::instance;
        if (!table || !batteryBall || table->prizeReceived()) co_return;
        // A copy of the main ball where it is; while it still waits on the plunger, the copies enter the field.
        auto* mainBody = batteryBall->GetComponent<Rigidbody>();
        // Before the shot the copies start at fieldSpawn with no speed to inherit; afterwards they
        // take the main ball's place and velocity.
        const bool inLane = !table->ballFired;
        const Vec3 at = inLane || !table->entirePinballParent
                            ? fieldSpawn
                            : table->entirePinballParent->transform().InverseTransformPoint(batteryBall->transform().position());
        GameObject* copy = table->CreateBall("Extra Ball", at, true);
        table->DressBall(*copy);
        if (auto* body = copy->GetComponent<Rigidbody>()) {
            Vec3 velocity = mainBody && !inLane ? mainBody->velocity() : Vec3(0);
            // Copies on the same path would stay stacked for ever; a little sideways spread parts them.
            velocity.x += Random::Range(-1.5f, 1.5f);
            body->SetVelocity(velocity);
        }
        spawnedBalls.emplace_back(copy);
        table->OnExtraBall.Invoke(*copy);
        // Index 2 is the third extra ball.
        if (i == 2 && SocialManager::instance) SocialManager::instance->ReportAchievement(Achievements::ThreesAParty, 100.0f);
    }
    ballSpawnRoutine = {};
}

void PinballPump::StopExtraBalls() {
    if (ballSpawnRoutine) StopCoroutine(ballSpawnRoutine);
    ballSpawnRoutine = {};
}

// Also hides the main ball, which PinballController::Reset shows again.
void PinballPump::HideAllBalls() {
    StopExtraBalls();
    if (PinballController* table = PinballController::instance; table && table->ball) table->ball->SetActive(false);
    for (const Ref<GameObject>& ball : spawnedBalls)
        if (GameObject* b = ball.get()) GameObject::Destroy(b);
    spawnedBalls.clear();
}

void PinballPump::ResetRound() {
    // The coroutine is stopped before the list is cleared, so it cannot add a ball to the new
    // round.
    StopExtraBalls();
    usedPump = false;
    timerComplete = false;
    ballSpawnTimer = 0.0f;
    for (const Ref<GameObject>& ball : spawnedBalls)
        if (GameObject* b = ball.get()) GameObject::Destroy(b);
    spawnedBalls.clear();
}

// Drops references to balls already gone along with the given one; destroying the ball is left to
// the caller.
void PinballPump::Forget(GameObject& ball) {
    std::erase_if(spawnedBalls, [&](const Ref<GameObject>& r) { return !r || r.get() == &ball; });
}

int PinballPump::liveExtraBalls() const {
    return static_cast<int>(
        std::count_if(spawnedBalls.begin(), spawnedBalls.end(), [](const Ref<GameObject>& r) { return r && !r->destroyRequested(); }));
}

}  // namespace zk
