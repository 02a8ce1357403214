/*
 * Runs the crushers as a small state machine: OnEnable starts the offset wait, then Update
 * alternates between moving and a 0.25 s pause. The right crusher's local x decides when to turn,
 * and the left one takes the mirrored step. Setup runs the pair back to the closed position and
 * takes its timing from another block of this type.
 */
#include "run/Thwomp.h"

#include "platform/core/Time.h"
#include "shell/AudioManager.h"

namespace zk {

void Thwomp::Setup(ObstacleBlock& _block) {
    if (rightThwomp) rightThwomp->transform().SetLocalPosition(Vec3(closePositionX, 0, 0));
    if (leftThwomp) leftThwomp->transform().SetLocalPosition(Vec3(-closePositionX, 0, 0));
    isClosed = true;
    if (auto* source = dynamic_cast<Thwomp*>(&_block)) {
        speed = source->speed;
        offset = source->offset;
    }
}

void Thwomp::OnEnable() {
    gameObject().SetTag("Obstacle");
    phase_ = Phase::Offset;
    timer_.Start(offset);
}

void Thwomp::MoveCrushers(float dx) {
    if (rightThwomp) rightThwomp->transform().SetLocalPosition(rightThwomp->transform().localPosition() + Vec3(dx, 0, 0));
    if (leftThwomp) leftThwomp->transform().SetLocalPosition(leftThwomp->transform().localPosition() - Vec3(dx, 0, 0));
}

void Thwomp::Update() {
    if (!rightThwomp) return;
    if (phase_ != Phase::Moving) {
        if (!timer_.Done()) return;
        if (phase_ == Phase::Pause) isClosed = !isClosed;
        // After a pause the flipped isClosed decides, because an opened crusher rests past
        // openPositionX. If the block is enabled again part-way, say at x 1.2 with a limit of 2.0,
        // it opens first.
        opening_ = isClosed || rightThwomp->transform().localPosition().x < openPositionX;
        phase_ = Phase::Moving;
    }
    // As a frame-stepped loop: the limit is checked before each frame's move, so the pause begins on
    // the frame after the crusher passes it.
    const float x = rightThwomp->transform().localPosition().x;
    if (opening_ && x > openPositionX) {
        phase_ = Phase::Pause;
        timer_.Start(0.25f);
        return;
    }
    if (!opening_ && x < closePositionX) {
        if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::Start_Game, 0.33f);
        phase_ = Phase::Pause;
        timer_.Start(0.25f);
        return;
    }
    MoveCrushers(opening_ ? speed * Time::deltaTime() : -speed * Time::deltaTime());
}

}  // namespace zk
