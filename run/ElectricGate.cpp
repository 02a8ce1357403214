/*
 * Runs the gate's cycle as a three-phase state machine on one timer. OnEnable starts the first
 * wait, Update acts each time the timer is done, and TurnOn and TurnOff switch the current and the
 * rings and enter the next phase. Setup has to come before OnEnable, which reads the startTime
 * that Setup copies.
 */
#include "run/ElectricGate.h"

#include "run/BlockLook.h"
#include "shell/AudioManager.h"

namespace zk {

void ElectricGate::Setup(ObstacleBlock& _block) {
    if (auto* source = dynamic_cast<ElectricGate*>(&_block)) {
        onTime = source->onTime;
        offTime = source->offTime;
        startTime = source->startTime;
    }
    currentTime = startTime;
    totalTime = onTime + offTime;
    // A pooled gate may have been recycled with its current on; it waits out startTime switched off.
    if (electricCurrent) electricCurrent->SetActive(false);
    for (const RingSet& ring : ringParts) LightRing(ring, false);
}

void ElectricGate::OnEnable() {
    phase_ = Phase::Start;
    timer_.Start(startTime);
}

void ElectricGate::LightRing(const RingSet& ring, bool lit) {
    for (GameObject* part : ring.parts) SetLookLit(*part, lit);
}

void ElectricGate::TurnOn() {
    if (electricCurrent) electricCurrent->SetActive(true);
    for (const RingSet& ring : ringParts) LightRing(ring, true);
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::zap, 0.2f);
    phase_ = Phase::On;
    timer_.Chain(onTime);
}

void ElectricGate::TurnOff() {
    if (electricCurrent && electricCurrent->activeSelf()) {
        electricCurrent->SetActive(false);
        for (const RingSet& ring : ringParts) LightRing(ring, false);
    }
    phase_ = Phase::Off;
    nextRing_ = 0;
    // The off time is split evenly over the rings: 2 s with 4 rings lights one every 0.5 s. The
    // fourth lights at 2 s, and Update calls TurnOn in that same step.
    if (!ringParts.empty()) timer_.Chain(offTime / static_cast<float>(ringParts.size()));
}

void ElectricGate::Update() {
    // Bounded, so zero times cannot spin forever: at most one whole cycle per frame.
    for (size_t step = 0; step < ringParts.size() + 3 && timer_.Done(); ++step) {
        switch (phase_) {
            case Phase::Start: TurnOn(); break;
            case Phase::On: TurnOff(); break;
            case Phase::Off:
                if (nextRing_ < ringParts.size()) LightRing(ringParts[nextRing_++], true);
                if (nextRing_ < ringParts.size())
                    timer_.Chain(offTime / static_cast<float>(ringParts.size()));
                else
                    TurnOn();
                break;
        }
    }
}

}  // namespace zk
