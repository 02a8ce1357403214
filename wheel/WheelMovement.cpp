/*
 * Turns drags and button presses into wheel rotation, lets the speed decay, and tells BonusManager
 * when a real spin starts and ends. A press records the grab offset, each drag step updates
 * `angleDelta`, and the release or the button starts SpinRoutine with that value as its push.
 * Rotation goes through SetAngle, which keeps `angle_`, the wheel and the upright labels in step.
 * Input is refused while `isSpinning` or `finishedSpinning` is set, and nothing in this class
 * clears the latter.
 */
#include "wheel/WheelMovement.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/RectTransform.h"
#include "shell/AudioManager.h"
#include "shell/Vibration.h"
#include "wheel/BonusManager.h"

#include <cmath>

namespace zk {
namespace {

// fmod keeps the sign of its input, so -30 gives -30 and then 330. The last test is for tiny
// negatives, where adding 360 rounds to exactly 360.
float Wrap360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a >= 360.0f ? 0.0f : a;
}

// The % operator gives a negative remainder for a negative value; this gives 59 for -1 and 60. The
// modulus must be positive.
int FloorMod(int value, int modulus) {
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

/// Whether the pointer sits on a segment border (the first few degrees past it).
bool OnBorder(float angle) { return FloorMod(static_cast<int>(std::floor(angle + 30.0f)), 60) <= 4; }

}  // namespace

void WheelMovement::SetAngle(float degrees) {
    angle_ = Wrap360(degrees);
    if (prizeWheel) prizeWheel->transform().SetLocalEulerAngles(Vec3(0, 0, angle_));
    // The items inherit the wheel's turn, so the opposite local angle cancels it.
    for (Transform* item : uprightItems) item->SetLocalEulerAngles(Vec3(0, 0, -angle_));
}

int WheelMovement::SegmentAt(float angle) {
    // Rounding halves to even as the rest of the game's money maths does; an exact half-way angle is a border.
    const int rounded = static_cast<int>(std::nearbyint(Wrap360(angle) + 390.0f));
    // Of the 390 added, 30 is half a segment, which centres segment 0 on angle 0, and 360 is a
    // full turn. Angle 29 gives 419, then 59, so segment 0; angle 31 gives 421, then 61, so
    // segment 1.
    return FloorMod(rounded, 360) / 60;
}

float WheelMovement::PointerAngle(Vec2 screenPoint) const {
    // On a screen-space canvas the world position is the screen position.
    const Vec3 centre = prizeWheel ? prizeWheel->transform().position() : transform().position();
    const Vec2 d = screenPoint - Vec2(centre.x, centre.y);
    return std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
}

void WheelMovement::OnPointerDown(const PointerEventData& e) {
    if (!TakesInput()) return;
    // A push too weak to count as a spin leaves input open, so the wheel may still be drifting
    // when it is grabbed.
    StopCoroutine(spinRoutine);
    spinRoutine = {};
    // Keeps the grabbed spot under the finger. With the wheel at 50 and the finger at 20 the
    // offset is 30, so moving the finger to 25 puts the wheel at 55.
    startAngle = angle_ - PointerAngle(e.position);
    // The angle the drag starts from, so the first drag step measures the finger's movement and not the wheel's angle.
    storedAngle = angle_;
    angleDelta = 0.0f;
}

void WheelMovement::OnDrag(const PointerEventData& e) {
    if (!TakesInput()) return;
    SetAngle(startAngle + PointerAngle(e.position));
    // The step the shorter way round, so passing 0° is a small step and not a whole turn.
    float step = angle_ - storedAngle;
    // From 350 to 10 the raw step is -340, which becomes 20.
    if (step > 180.0f) step -= 360.0f;
    if (step < -180.0f) step += 360.0f;
    angleDelta = step;
    storedAngle = angle_;
    if (OnBorder(angle_)) FlickPointer();
}

void WheelMovement::OnEndDrag(const PointerEventData&) {
    if (!TakesInput()) return;
    StartSpin();
}

void WheelMovement::SpinButton() {
    if (!TakesInput()) return;
    // At least 12, which is above the default `spinThreshold` of 6.
    angleDelta = static_cast<float>(Random::Range(12, 24));
    if (Random::Range(0, 10) > 5) angleDelta = -angleDelta;
    StartSpin();
}

void WheelMovement::StartSpin() {
    // Two routines at once would both move the wheel.
    StopCoroutine(spinRoutine);
    spinRoutine = StartCoroutine(SpinRoutine());
}

void WheelMovement::OnDestroy() {
    if (triangleBit) Tween::Cancel(triangleBit->gameObject());
}

Routine WheelMovement::SpinRoutine() {
    // A weaker push still moves the wheel below, but it reports no start or finish and leaves
    // input open.
    if (std::fabs(angleDelta) > spinThreshold) {
        isSpinning = true;
        if (BonusManager::instance) BonusManager::instance->StartedSpinning();
    }
    // The power is taken of the size and the sign put back, since a negative base would give NaN.
    // A push of 16 starts at 64 degrees a frame; at friction 0.025 that lasts about 228 frames and
    // roughly seven turns.
    float speed = std::pow(std::fabs(angleDelta), 1.5f) * (angleDelta < 0.0f ? -1.0f : 1.0f);
    // Begins with the degrees already passed since the last border, borders being at 30, 90 and so
    // on: angle 40 gives 10, angle 10 gives 40.
    float travel = static_cast<float>(
        FloorMod(angle_ <= 30.0f ? static_cast<int>(angle_ + 330.0f) : static_cast<int>(angle_ - 30.0f), 60));
    while (std::fabs(speed) > 0.2f) {
        co_await WaitForEndOfFrame();
        SetAngle(angle_ + speed);
        travel += speed;
        // Steps this large can jump right over the narrow border band, so distance travelled
        // triggers the flick instead.
        if (std::fabs(speed) > 10.0f) {
            if (std::fabs(travel) > 30.0f) {
                FlickPointer();
                travel = 0.0f;
            }
        } else if (OnBorder(angle_)) {
            FlickPointer();
        }
        speed *= 1.0f - friction;
    }
    if (isSpinning) {
        isSpinning = false;
        // Set before the call, so input stays closed between the end of the spin and the handling
        // of its prize.
        finishedSpinning = true;
        if (BonusManager::instance) BonusManager::instance->FinishedSpinning();
        co_await WaitForSeconds(0.25f);
    }
}

void WheelMovement::FlickPointer() {
    // Borders passed during a running flick are dropped, without sound, vibration or count. A
    // forward flick takes 0.1 s out and 0.05 s back.
    if (isFlicking || !triangleBit) return;
    isFlicking = true;
    ++flickCount;
    Vibration::Vibrate(8);
    GameObject& pointer = triangleBit->gameObject();
    Tween::Cancel(pointer);
    pointer.transform().SetLocalEulerAngles(Vec3(0, 0, 0));
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_pump, 0.45f);
    const bool backwards = angleDelta < 0.0f;
    Ref<GameObject> target(&pointer);
    Tween::RotateAround(pointer, backwards ? Vec3(0, 0, 1) : Vec3(0, 0, -1), 20.0f, backwards ? 0.075f : 0.1f)
        .SetOnComplete([this, target] {
            // The pointer may be destroyed before the first tween completes. The callbacks also
            // use `this`, which is why OnDestroy cancels the pointer's tweens.
            if (!target) return;
            Tween::Rotate(*target, Vec3(0, 0, 0), 0.05f).SetOnComplete([this] { isFlicking = false; });
        });
}

}  // namespace zk
