#include "run/Magnet.h"

#include "platform/physics/Collider.h"
#include "run/BlockLook.h"
#include "run/Player.h"
#include "shell/AudioManager.h"

#include <array>

namespace zk {

namespace {

struct MagnetStep {
    bool charged;
    bool sparks;
    float seconds;
};
// Resting for half a second, then charged with the sparks flashing on, off, on.
constexpr std::array<MagnetStep, 4> STEPS = {{{false, false, 0.5f}, {true, true, 0.25f}, {true, false, 0.25f}, {true, true, 0.25f}}};

}  // namespace

void Magnet::Setup(ObstacleBlock& _block) {
    localCollider = GetComponent<Collider>();
    if (localCollider) localCollider->SetIsTrigger(true);
}

void Magnet::OnEnable() {
    if (magnet) SetLookColor(*magnet, PaletteColor(0));
    if (electric) SetLookColor(*electric, PaletteColor(1));
    step_ = 0;
    ShowStep(0);
    timer_.Start(STEPS[0].seconds);
}

void Magnet::ShowStep(int step) {
    const MagnetStep& s = STEPS[static_cast<size_t>(step)];
    if (magnet) SetLookLit(*magnet, s.charged);
    if (electric) SetLookVisible(*electric, s.sparks);
}

void Magnet::Update() {
    while (timer_.Done()) {
        step_ = (step_ + 1) % static_cast<int>(STEPS.size());
        ShowStep(step_);
        timer_.Chain(STEPS[static_cast<size_t>(step_)].seconds);
    }
}

void Magnet::OnTriggerEnter(Collider& other) {
    // The hero has two colliders tagged "Player"; both may report in one step, and only one takes it.
    if (!other.CompareTag("Player") || !gameObject().activeSelf()) return;
    Player* hero = Player::instance;
    if (!hero) return;
    player = hero;
    hero->SpecialPassed();
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_goodPrize, 0.5f);
    hero->isMagnetized = true;
    if (hero->magnetParticles) PlayEffect(*hero->magnetParticles);
    gameObject().SetActive(false);
}

}  // namespace zk
