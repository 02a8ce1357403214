#pragma once
#include "customisation/CharacterTypes.h"
#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace zk {

class AccessoryPositioner;
class Animator;
class Material;
class PlayerAnimation;
class Renderer;
class TrailRenderer;

/// The root of every character model: dresses it in a skin (materials, particle effects, trail look and,
/// in the run, a screen-wide effect) and an accessory, switches between the normal and the dead material
/// and greys the model out for a character the player does not own.
class CharacterRig : public Component {
public:
    /// Called once when the model is built; every part of its template exists. Hands the rig to its player
    /// animation and makes "Particles Parent" when missing.
    void Awake() override;

    void SetSkin(const SkinRewardObject& skinReward);
    /// Replaces the attached accessory; none, or the accessory named "None", leaves the model bare.
    void SetAccessory(const AccessoryRewardObject* accReward);
    /// The last positioner whose part is the same template as `accessory`; the rig's own transform otherwise.
    Transform& GetAccessoryTargetTransform(const AccessoryPart& accessory);
    void SetMatAsBase();
    void SetMatAsDead();
    void SetParticlesState(bool isShowing);
    /// The skin's own shader (or the plain unlit one) for an owned character; greyscale for a locked one.
    void ShowUnlockedVisuals(bool isUnlocked);
    void ShowNewIndicator(bool isNew, const Prefab& newIndicatorPrefab);

    const SkinRewardObject* EquippedSkin() const { return equippedSkin_; }
    const AccessoryRewardObject* EquippedAccessory() const { return equippedAccessory_; }

    /// The parent of the run camera's persistent screen effects; set by the run. Only read in "Main".
    static inline std::function<GameObject*()> screenParticlesParent;

    /// The body; previews that show an accessory alone hide it.
    GameObject* model = nullptr;
    std::vector<Renderer*> meshRenderer;
    /// The model's animations; null for a model without an animator.
    Animator* animator = nullptr;
    /// The beat and dash animation driver, handed the rig at creation and enabled again by ShowUnlockedVisuals.
    PlayerAnimation* playerAnimation = nullptr;
    std::vector<AccessoryPositioner*> accessoryPositioners;
    std::vector<Ref<GameObject>> spawnedAccessories;
    std::shared_ptr<Material> baseMat;
    std::shared_ptr<Material> deathMat;
    GameObject* particlesParent = nullptr;
    std::vector<CharacterParticle> particles;
    std::vector<TrailRenderer*> trail;

private:
    const SkinRewardObject* equippedSkin_ = nullptr;
    const AccessoryRewardObject* equippedAccessory_ = nullptr;
};

}  // namespace zk
