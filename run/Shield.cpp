#include "run/Shield.h"

#include "platform/core/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "run/BlockLook.h"
#include "run/Player.h"
#include "shell/AudioManager.h"

namespace zk {

void Shield::Setup(ObstacleBlock& _block) {
    localCollider = GetComponent<Collider>();
    if (localCollider) localCollider->SetIsTrigger(true);
}

void Shield::OnEnable() {
    onColor = PaletteColor(0);
    offColor = PaletteColor(1);
    towardsOn_ = true;
    if (!shield) return;
    // The pulse tweens the emblem's own material; it is made once per pooled shield and kept.
    if (auto* renderer = shield->GetComponent<Renderer>()) renderer->SetTweenColor(offColor);
    timer_.Start(0);
}

void Shield::Update() {
    if (!shield || !timer_.Done()) return;
    // Each half of the pulse is a one-second colour tween followed by a one-second wait that it spans.
    Tween::ColorTo(*shield, towardsOn_ ? onColor : offColor, 1.0f);
    towardsOn_ = !towardsOn_;
    timer_.Chain(1.0f);
}

void Shield::OnTriggerEnter(Collider& other) {
    // The hero has two colliders tagged "Player"; both may report in one step, and only one takes it.
    if (!other.CompareTag("Player") || !gameObject().activeSelf()) return;
    Player* hero = Player::instance;
    if (!hero) return;
    gameObject().SetActive(false);
    player = hero;
    hero->SpecialPassed();
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_goodPrize, 0.5f);
    hero->GetShield();
}

}  // namespace zk
