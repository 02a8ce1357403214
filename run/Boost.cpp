/*
 * Runs the boost pickup: a chase of lit arrows while it waits, then a timed climb once the hero
 * touches it. The trigger starts the climb as a coroutine on the hero and sets a class-wide flag,
 * so other boosts are ignored until it ends. The climb takes about two seconds: one to swing the
 * camera round, one to rise. Movement stays stopped and the body kinematic throughout, and the
 * track is rebuilt at the new height before control returns.
 */
#include "run/Boost.h"

#include "platform/core/Random.h"
#include "platform/core/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "run/BlockLook.h"
#include "run/CameraMovement.h"
#include "run/ObstacleManager.h"
#include "run/Player.h"
#include "shell/AudioManager.h"
#include "shell/Vibration.h"

namespace zk {

namespace {

void SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (size_t i = 0; i < object.childCount(); ++i) SetLayerRecursively(*object.GetChild(i), layer);
}

// Clears the class-wide flag however the climb ends: finished, or dropped with the hero mid-way, so a
// boost cut short by a scene change does not leave every later boost ignored.
struct BoostFlagGuard {
    ~BoostFlagGuard() { Boost::isBoosting = false; }
};

void PlaySfx(SFXType sfx, float volume) {
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(sfx, volume);
}

}  // namespace

void Boost::Setup(ObstacleBlock& _block) {
    localCollider = GetComponent<Collider>();
    if (localCollider) localCollider->SetIsTrigger(true);
}

void Boost::OnEnable() {
    for (GameObject* arrow : arrowRenderers) SetLookColor(*arrow, PaletteColor(0));
    // A recycled block comes back with whichever arrow was lit last, so all are switched off
    // before the first is lit.
    for (size_t i = 0; i < arrowRenderers.size(); ++i) LightArrow(i, false);
    litArrow_ = 0;
    if (!arrowRenderers.empty()) LightArrow(0, true);
    timer_.Start(0.15f);
}

void Boost::LightArrow(size_t index, bool lit) { SetLookLit(*arrowRenderers[index], lit); }

void Boost::Update() {
    if (arrowRenderers.empty()) return;
    // Loops so that a slow frame catches up: 0.35 seconds after enabling, the deadlines at 0.15
    // and 0.30 have both passed and the chase moves two arrows.
    while (timer_.Done()) {
        const size_t previous = litArrow_;
        litArrow_ = (litArrow_ + 1) % arrowRenderers.size();
        LightArrow(litArrow_, true);
        // With a single arrow the next index equals the previous one, and switching it off would
        // leave it dark.
        if (previous != litArrow_) LightArrow(previous, false);
        timer_.Chain(0.15f);
    }
}

void Boost::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player") || isBoosting) return;
    Player* hero = Player::instance;
    if (!hero || hero->gameOver) return;
    player = hero;
    hero->SpecialPassed();
    hero->StartCoroutine(BoostRoutine(*hero));
    isBoosting = true;
    hero->isBoosting = true;
}

Routine Boost::BoostRoutine(Player& hero) {
    BoostFlagGuard guard;
    GameObject& heroObject = hero.gameObject();
    CameraMovement* rig = CameraMovement::instance;
    if (hero.rigidBody) hero.rigidBody->SetIsKinematic(true);
    hero.stopMovement = true;
    SetLayerRecursively(heroObject, 13);
    const int rememberedCamera = rig ? rig->currentCamIndex : 0;
    CameraPose boostCamera;
    if (rig && !rig->boostCameras.empty()) {
        boostCamera = rig->boostCameras[static_cast<size_t>(Random::Range(0, static_cast<int>(rig->boostCameras.size())))];
        rig->CameraTo(boostCamera, 1.0f, true);
    }
    PlaySfx(SFXType::charge_up, 1.0f);
    Vibration::Vibrate(1000, 8);
    co_await WaitForSeconds(1.0f);

    if (rig && rig->boostParticles) PlayEffect(*rig->boostParticles);
    const float heroY = heroObject.transform().position().y;
    Tween::MoveY(heroObject, heroY + BOOST_HEIGHT, 1.0f);
    // Gives the camera the same rise as the hero. With the hero at 10 and a pose height of 4, the
    // camera goes from 14 to 89 while the hero goes from 10 to 85.
    if (rig && rig->mainCamera) Tween::MoveY(*rig->mainCamera, boostCamera.position.y + heroY + BOOST_HEIGHT, 1.0f);
    PlaySfx(SFXType::charge_blast, 1.0f);
    Vibration::Vibrate(1000, 64);
    co_await WaitForSeconds(1.0f);

    if (rig && rig->boostParticles) StopEffect(*rig->boostParticles);
    if (ObstacleManager::instance) ObstacleManager::instance->Restart(heroObject.transform().position().y + 4.5f);
    if (hero.rigidBody) {
        // The climb moved the kinematic body 75 units a second; a dynamic body would keep that speed.
        hero.rigidBody->SetIsKinematic(false);
        hero.rigidBody->SetVelocity(Vec3(0));
        hero.rigidBody->SetAngularVelocity(Vec3(0));
    }
    hero.stopMovement = false;
    SetLayerRecursively(heroObject, 9);
    // The root leaves layer 9 again; only its descendants stay there.
    heroObject.SetLayer(0);
    if (rig && !rig->gameCameras.empty()) {
        // Clamped so the index fits the list: with three cameras, a remembered 5 becomes 2.
        const size_t index = static_cast<size_t>(std::clamp(rememberedCamera, 0, static_cast<int>(rig->gameCameras.size()) - 1));
        rig->CameraTo(rig->gameCameras[index], 0.15f, true);
    }
    isBoosting = false;
    hero.isBoosting = false;
}

}  // namespace zk
