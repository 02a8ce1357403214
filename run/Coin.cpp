#include "run/Coin.h"

#include "customisation/BatteryEmblem.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorManager.h"
#include "economy/CoinCollectionAnimation.h"
#include "economy/CurrencyManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "run/BatteryLevel.h"
#include "run/PersistentUI.h"
#include "run/Player.h"
#include "shell/AudioManager.h"
#include "shell/Vibration.h"

namespace zk {

std::shared_ptr<Material> Coin::SharedMaterial() {
    // Kept for the session, like the block materials: the pools of every scene draw their coins with it.
    static const std::shared_ptr<Material> material = [] {
        auto coin = Material::Create("Standard", ColorManager::middleBatteryColor);
        coin->SetColor("_EmissionColor", ColorManager::middleBatteryColor);
        return coin;
    }();
    return material;
}

void Coin::FollowBatteryColours() {
    ColorManager* colors = ColorManager::instance;
    if (!colors) return;
    const std::shared_ptr<Material> material = SharedMaterial();
    for (const auto& weak : colors->batteryMaterials)
        if (weak.lock() == material) return;
    colors->batteryMaterials.push_back(material);
    const Color c = colors->GetBatteryColor();
    material->SetColor(c);
    material->SetColor("_EmissionColor", c);
}

void Coin::Awake() { FollowBatteryColours(); }

GameObject& Coin::Face() {
    if (!face_) face_ = gameObject().Find(FACE);
    return face_ ? *face_ : gameObject();
}

void Coin::OnEnable() {
    transform().SetLocalEulerAngles(Vec3(0, static_cast<float>(Random::Range(0, 360)), 0));
    if (&Face() != &gameObject()) Face().transform().SetLocalRotation(Quat(1, 0, 0, 0));
}

void Coin::ShowEmblem() {
    const bool on = BatteryEmblem::IsOn();
    if (!on && !emblems_[0]) return;
    if (on && !emblems_[0]) {
        static const std::shared_ptr<Material> ink = Material::Create("Standard", BatteryEmblem::INK);
        const BatteryState states[3] = {BatteryState::Green, BatteryState::Yellow, BatteryState::Red};
        for (size_t i = 0; i < emblems_.size(); ++i) {
            GameObject* emblem = Face().AddChild(std::string("Emblem ") + BatteryStateName(states[i]));
            // Deeper than the coin, so one slab shows on both faces as it spins.
            emblem->transform().SetLocalScale(Vec3(0.36f, 0.36f, 0.14f));
            emblem->AddComponent<MeshRenderer>(BatteryEmblem::Slab(BatteryEmblem::ShapeOf(states[i])), ink);
            emblems_[i] = emblem;
        }
    }
    const BatteryState paying = PersistentUI::instance ? PersistentUI::instance->GetBatteryState() : BatteryLevel::GetBatteryState();
    for (size_t i = 0; i < emblems_.size(); ++i) {
        const bool shown = on && static_cast<size_t>(paying) == i;
        if (emblems_[i]->activeSelf() != shown) emblems_[i]->SetActive(shown);
    }
}

const GameObject* Coin::ShownEmblem() const {
    for (const GameObject* emblem : emblems_)
        if (emblem && emblem->activeSelf()) return emblem;
    return nullptr;
}

void Coin::LateUpdate() {
    ShowEmblem();
    if (spinRate != turnRate_) {
        turn_ = QuatFromEuler(Vec3(0, spinRate, 0));
        turnRate_ = spinRate;
    }
    // As Rotate about the local axes, without making the same turn from angles every frame.
    Transform& face = Face().transform();
    face.SetLocalRotation(face.localRotation() * turn_);
}

int Coin::PickupAmount() {
    const CharacterRig* rig = Player::instance ? Player::instance->CharacterRig() : nullptr;
    const AccessoryRewardObject* accessory = rig ? rig->EquippedAccessory() : nullptr;
    return accessory && accessory->rewardLabel == BONUS_ACCESSORY_LABEL ? 2 : 1;
}

void Coin::OnTriggerEnter(Collider& other) {
    // The hero has two colliders tagged "Player"; both may report in one step, and only one takes it.
    if (!other.CompareTag("Player") || !gameObject().activeSelf()) return;
    Player* hero = Player::instance;
    if (!hero || hero->gameOver) return;
    const BatteryState state = PersistentUI::instance ? PersistentUI::instance->GetBatteryState() : BatteryLevel::GetBatteryState();
    currencyValue = Currency().SetToState(state, PickupAmount());
    gameObject().SetActive(false);
    Vibration::Vibrate(4);
    // The burst shows the colour that pays, the one the coin was drawn in at this moment.
    const Color paying = ColorManager::instance ? ColorManager::instance->GetBatteryColorForState(state)
                                                : ColorManager::middleBatteryColor;
    hero->BurstCoinParticles(transform().position(), paying);
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::Collect, 1.0f);
    // Paid when the flying coin lands; the value is captured, since this pooled coin may be reused by then.
    auto pay = [value = currencyValue] {
        if (CurrencyManager::instance) CurrencyManager::instance->AddCurrency(value, false, true);
    };
    Camera* camera = Camera::main();
    if (CoinCollectionAnimation::instance && camera) {
        const Vec3 screen = camera->WorldToScreenPoint(transform().position());
        CoinCollectionAnimation::instance->Play(Vec2(screen.x, screen.y), state, pay);
    } else {
        pay();
    }
}

void Coin::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("Magnet")) return;
    const Vec3 here = transform().position();
    const Vec3 target = other.transform().position();
    const Vec3 delta = target - here;
    const float distance = glm::length(delta);
    const float step = MAGNET_PULL_SPEED * Time::fixedDeltaTime();
    // Clamped so the coin does not overshoot. With a physics step of 0.02 s, step is 15 × 0.02 =
    // 0.3: a coin 3 units away moves a tenth of delta, one 0.2 away lands on the target. A
    // distance of zero takes the first branch too, which avoids dividing by it.
    transform().SetPosition(distance <= step ? target : here + delta * (step / distance));
}

}  // namespace zk
