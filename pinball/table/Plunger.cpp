#include "pinball/table/Plunger.h"

#include "pinball/table/LaneGate.h"
#include "pinball/table/PinballCamera.h"
#include "pinball/table/PinballController.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "shell/AudioManager.h"

#include <algorithm>

namespace zk {

namespace {

/// Share of the release spent rising to the top of the overshoot; the rest settles back to rest.
constexpr float RELEASE_RISE = 0.7f;

const Touch* FreeTouchOf(int fingerId) {
    for (const Touch& touch : Input::touches())
        if (!Input::IsFingerClaimed(touch.fingerId) && touch.fingerId == fingerId) return &touch;
    return nullptr;
}

const Touch* FirstNewFreeTouch() {
    for (const Touch& touch : Input::touches())
        if (!Input::IsFingerClaimed(touch.fingerId) && touch.phase == TouchPhase::Began) return &touch;
    return nullptr;
}

}  // namespace

// With pullDepth 0.8 and overshoot 0.5, tension at time 0.5 gives -0.4. Release runs from -0.8 at
// time 0 to +0.5 at time 0.7 and back to 0 at time 1.
float PlungerAnimator::HeadOffset(float pullDepth, float overshoot) const {
    const float t = std::clamp(normalizedTime, 0.0f, 1.0f);
    if (state == TENSION) return -t * pullDepth;
    if (state == RELEASE) {
        if (t < RELEASE_RISE) return Mathf::LerpUnclamped(-pullDepth, overshoot, t / RELEASE_RISE);
        return Mathf::LerpUnclamped(overshoot, 0.0f, (t - RELEASE_RISE) / (1.0f - RELEASE_RISE));
    }
    return 0.0f;
}

void Plunger::Awake() { restLocalPosition_ = transform().localPosition(); }

void Plunger::Update() {
    if (plungerAnimation.state == PlungerAnimator::RELEASE && plungerAnimation.speed > 0.0f &&
        plungerAnimation.normalizedTime < 1.0f) {
        plungerAnimation.normalizedTime = std::min(
            1.0f, plungerAnimation.normalizedTime + Time::deltaTime() * plungerAnimation.speed / std::max(releaseSeconds, 1e-3f));
    }
    ApplyAnimation();

    PinballController* table = PinballController::instance;
    if (!table || !table->pinballStarted || !ready || table->ballFired) return;
    // A pull follows the finger that began it, so a flipper tap of the other thumb does not end it; a pull that has
    // not moved yet goes to a finger that lands after it, so a thumb resting on a flipper does not keep it.
    if (isPulling && distDrag <= 0.0f)
        if (const Touch* fresh = FirstNewFreeTouch(); fresh && fresh->fingerId != pullFinger_) {
            pullFinger_ = fresh->fingerId;
            startDrag = fresh->position.y;
            return;
        }
    const Touch* touch = isPulling ? FreeTouchOf(pullFinger_) : FirstNewFreeTouch();
    if (!touch) {
        if (isPulling) {
            // The finger went without an end the plunger saw (taken by a panel, or a lost frame): let go.
            if (pinballCamera) pinballCamera->activeLerp = false;
            isPulling = false;
            pullingRoutine = StartCoroutine(Release());
        }
        return;
    }
    const float screenHeight = static_cast<float>(std::max(1, Application::screenHeight()));
    const float y = touch->position.y;
    switch (touch->phase) {
        case TouchPhase::Began:
            if (isPulling) break;
            if (pullingRoutine) StopCoroutine(pullingRoutine);
            pullingRoutine = {};
            launching_ = false;
            isPulling = true;
            pullFinger_ = touch->fingerId;
            distDrag = 0.0f;
            startDrag = y;
            plungerAnimation.Play(PlungerAnimator::TENSION, 0.0f);
            plungerAnimation.speed = 0.0f;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!isPulling) break;
            // Screen pixels scaled to a 1080-pixel-high screen, so a pull feels the same on every phone.
            distDrag = (startDrag - y) * 0.005f * (1080.0f / screenHeight);
            if (distDrag >= 0.0f && distDrag < maxPull) plungerAnimation.Play(PlungerAnimator::TENSION, distDrag / maxPull);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!isPulling) break;
            if (pinballCamera) pinballCamera->activeLerp = false;
            isPulling = false;
            pullingRoutine = StartCoroutine(Release());
            break;
    }
}

void Plunger::ApplyAnimation() {
    const float offset = plungerAnimation.HeadOffset(pullDepth, overshoot);
    const Vec3 target = restLocalPosition_ + Vec3(0, offset, 0);
    if (transform().localPosition() != target) transform().SetLocalPosition(target);
}

// Without a ball the result is 0, above the default launchHeight, so the wait in Release ends.
float Plunger::BallHeight() const {
    if (!ball) return 0.0f;
    const Vec3 world = ball->transform().position();
    return entirePinballParent ? entirePinballParent->transform().InverseTransformPoint(world).y : world.y;
}

void Plunger::HoldBall() {
    if (!ball) return;
    ready = true;
    ball->SetVelocity(Vec3(0));
    ball->SetAngularVelocity(Vec3(0));
    // Carried by the head while held, so it must not fall on its own.
    ball->SetConstraints(RigidbodyConstraints::FreezeAll);
    ball->gameObject().SetParent(&gameObject(), true);
    // Set after the parenting, because ballRestOffset is in the plunger's space.
    ball->transform().SetLocalPosition(ballRestOffset);
}

void Plunger::OnCollisionEnter(const Collision& collision) {
    // Contacts during a launch are ignored, or the rising ball would be caught and frozen again.
    if (!ball || collision.rigidbody != ball || launching_) return;
    PinballController* table = PinballController::instance;
    if (pinballCamera) pinballCamera->activeLerp = false;
    // Update refuses touches while ballFired is set, so the next pull depends on this reset.
    if (table) table->ballFired = false;
    if (closingWall) closingWall->Open();
    HoldBall();
    if (table) {
        table->SetHint(table->pullButton, true);
        table->SetHint(table->handPullAnimation, true);
        table->SetHint(table->tapPumpAnimation, false);
    }
    released = false;
}

// Reports a shot only for a ball that leaves without being held or launched; Release reports its
// own.
void Plunger::OnCollisionExit(const Collision& collision) {
    if (!ball || collision.rigidbody != ball || isPulling) return;
    // While the head carries the ball up, contacts flicker; the release settles the state itself.
    if (launching_ || ball->gameObject().parent() == &gameObject()) return;
    if (pinballCamera) pinballCamera->activeLerp = true;
    released = true;
    if (PinballController* table = PinballController::instance) table->BallFired();
}

Routine Plunger::Release() {
    // A pull beyond the end counts up to `maxPercent` full pulls; an upward drag does not launch.
    const float percent = std::clamp(distDrag / maxPull, 0.0f, maxPercent);
    released = true;
    launching_ = true;
    // A short pull enters the animation later: distDrag 0.6 is percent 0.5 and starts at time 0.5,
    // while a full pull or more starts at 0.
    plungerAnimation.Play(PlungerAnimator::RELEASE, std::clamp(1.0f - percent, 0.0f, 1.0f));
    plungerAnimation.speed = 1.0f;
    while (true) {
        co_await WaitForEndOfFrame();
        if (BallHeight() >= launchHeight) break;
    }
    if (ball) {
        ball->gameObject().SetParent(entirePinballParent, true);
        ball->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationY);
        // The freeze lifts when the world next syncs; do it now so the push is not swallowed.
        Physics::SyncTransforms();
        const Vec3 up = entirePinballParent ? entirePinballParent->transform().up() : Vec3(0, 1, 0);
        // Squared, so with pullPower 24 a half pull gives 6, a full pull 24 and a double pull 96.
        lastLaunchImpulse = percent * percent * pullPower;
        ball->SetVelocity(up * (lastLaunchImpulse / std::max(ball->mass(), 1e-4f)));
        ball->WakeUp();
    }
    // launching_ stays set for one more frame, so a contact ending in it does not make
    // OnCollisionExit report the same shot.
    co_await WaitForEndOfFrame();
    launching_ = false;
    if (pinballCamera) pinballCamera->activeLerp = true;
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_plunger, 1.0f);
    if (PinballController* table = PinballController::instance) table->BallFired();
    pullingRoutine = {};
}

}  // namespace zk
