#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

#include <vector>

namespace zk {

class RectTransform;
class Transform;

/// Spins the wheel: the player drags it round and lets go, or presses the spin button; the speed decays by `friction`
/// each frame, and the pointer flicks as each segment passes.
class WheelMovement : public Component, public PointerHandler {
public:
    /// The wheel's angle in degrees, [0, 360): the local rotation of `prizeWheel` about z.
    float Angle() const { return angle_; }
    void SetAngle(float degrees);
    /// The segment under the pointer for a wheel angle: ((angle + 390, rounded) mod 360) / 60.
    static int SegmentAt(float angle);

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void SpinButton();
    void OnDestroy() override;

    RectTransform* prizeWheel = nullptr;
    /// Children of the wheel that go round with it but stay upright, so their labels always read the right way up.
    std::vector<Transform*> uprightItems;
    RectTransform* triangleBit = nullptr;
    bool isSpinning = false;
    bool finishedSpinning = false;
    float spinThreshold = 6.0f;
    float friction = 0.025f;
    float startAngle = 0.0f;
    float storedAngle = 0.0f;
    float angleDelta = 0.0f;
    RoutineHandle spinRoutine;
    bool isFlicking = false;
    /// How many pointer flicks have started (the tick of each passing segment).
    int flickCount = 0;

private:
    float PointerAngle(Vec2 screenPoint) const;
    bool TakesInput() const { return !isSpinning && !finishedSpinning; }
    void StartSpin();
    Routine SpinRoutine();
    void FlickPointer();
    float angle_ = 0.0f;
};

}  // namespace zk
