/*
 * Makes a credit line pulse in colour and fly off when the player touches it: Start sets up the
 * colour loop, and a collision turns the hero's position into a force through PushFrom.
 */
#include "credits/CreditsChunk.h"

#include "platform/core/Random.h"
#include "platform/core/Tween.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"

#include <cmath>

namespace zk {

void CreditsChunk::Awake() {
    if (!rigidBody) rigidBody = GetComponent<Rigidbody>();
    if (!capsuleCollider) capsuleCollider = GetComponent<CapsuleCollider>();
}

void CreditsChunk::Start() {
    if (!text || colorAnimation <= 0.0f) return;
    Text* line = text;
    const Color from = line->color;
    // Moves each colour channel 45 percent of the way to white: 0.2 becomes 0.56, while a white
    // line stays white and shows no pulse.
    const Color to(from.r * 0.55f + 0.45f, from.g * 0.55f + 0.45f, from.b * 0.55f + 0.45f, from.a);
    Tween::Value(&line->gameObject(), from, to, colorAnimation, [line](Color c) { line->color = c; })
        .SetEase(Ease::InOutSine)
        .SetPingPong()
        .SetRepeat(-1);
}

Vec3 CreditsChunk::PushFrom(const Vec3& heroPosition, float factor) const {
    const Vec3 self = transform().position();
    // The hero is taken at the block's depth, so the push has no z part; a block 3 right of and 4
    // above the hero is pushed along (0.6, 0.8, 0).
    Vec3 away = self - Vec3(heroPosition.x, heroPosition.y, self.z);
    const float length = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    // A hero exactly on the block's centre pushes it straight up, the way it climbs.
    away = length > 1e-5f ? away / length : Vec3(0, 1, 0);
    return away * (PUSH_FORCE * factor);
}

void CreditsChunk::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    // The force is 10 times the random factor, so between 50 and 200.
    if (rigidBody) rigidBody->AddForce(PushFrom(collision.gameObject->transform().position(), Random::Range(5.0f, 20.0f)));
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_paddle, 1.0f);
}

}  // namespace zk
