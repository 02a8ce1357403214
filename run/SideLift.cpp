/*
 * Holds a block at its start position until a collider tagged "Player" enters its trigger, then
 * tweens it to its limit; Setup copies the figures from a source block and puts a used block back
 * at its start.
 */
#include "run/SideLift.h"

#include "platform/core/Tween.h"
#include "platform/physics/Collider.h"
#include "shell/AudioManager.h"

namespace zk {

void SideLift::Setup(ObstacleBlock& _block) {
    if (auto* source = dynamic_cast<SideLift*>(&_block)) {
        startPosX = source->startPosX;
        limitPosX = source->limitPosX;
        startPosY = source->startPosY;
        limitPosY = source->limitPosY;
        moveDuration = source->moveDuration;
    }
    Tween::Cancel(gameObject());
    transform().SetLocalPosition(Vec3(startPosX, startPosY, transform().localPosition().z));
}

void SideLift::OnEnable() { gameObject().SetTag("Obstacle"); }

void SideLift::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    Tween::Cancel(gameObject());
    // The x limit is negated: a limitPosX of 2 sends the block to -2, while z stays as it is.
    Tween::MoveLocal(gameObject(), Vec3(-limitPosX, limitPosY, transform().localPosition().z), moveDuration);
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::Start_Game, 0.15f);
}

}  // namespace zk
