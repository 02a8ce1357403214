/*
 * Puts a skin and an accessory on a character model. SetSkin rebuilds the particle effects,
 * restyles the trails and fetches the skin's two materials; SetMatAsBase and SetMatAsDead then
 * only choose which of the two the renderers use. ShowUnlockedVisuals changes the shader on those
 * same materials, so it has to follow a SetSkin. SetAccessory touches none of this and can come
 * before or after the skin.
 */
#include "customisation/CharacterRig.h"

#include "customisation/AccessoryPositioner.h"
#include "customisation/CharacterLooks.h"
#include "customisation/PlayerAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace zk {

namespace {

constexpr const char* UNLOCKED_SHADER = "Mobile/Unlit (Supports Lightmap)";
constexpr const char* LOCKED_SHADER = "Unlit/GreyScale";

void DestroyChildren(GameObject& parent) {
    for (size_t i = 0; i < parent.childCount(); ++i) GameObject::Destroy(parent.GetChild(i));
}

// False when there is no current engine, so SetSkin then leaves out the screen effect.
bool InRunScene() {
    Engine* engine = Engine::current();
    return engine && engine->scenes().activeSceneName() == "Main";
}

}  // namespace

void CharacterRig::Awake() {
    if (playerAnimation) playerAnimation->SetupAnimation(*this);
    if (!particlesParent) {
        particlesParent = gameObject().AddChild("Particles Parent");
        particlesParent->SetParent(&gameObject(), true);
    }
}

// Keeps the reward's address, which ShowUnlockedVisuals reads later, so the reward must outlive
// that use.
void CharacterRig::SetSkin(const SkinRewardObject& skinReward) {
    equippedSkin_ = &skinReward;
    CharacterLooks& looks = CharacterLooks::Shared();
    // The former skin's effects go first; otherwise each change of skin would add its effects to
    // the old ones.
    if (particlesParent) DestroyChildren(*particlesParent);
    particles.clear();
    for (CharacterParticle& entry : looks.SkinParticles(skinReward)) {
        // Without a parent nothing is spawned, yet the entry is still kept in the list.
        if (particlesParent) {
            GameObject* effect = Instantiate([&](GameObject& root) { looks.BuildParticles(entry.effect, root); }, entry.effect,
                                             particlesParent);
            entry.system = effect->GetComponent<ParticleSystem>();
        }
        // Moved only now, because the spawn above still reads the effect's name from the entry.
        particles.push_back(std::move(entry));
    }

    const std::vector<const CharacterTrailLook*> styles = looks.SkinTrails(skinReward);
    // Trails and styles pair up by position and the shorter list ends the loop: with three trails
    // and two styles, the third trail keeps its former look.
    for (size_t i = 0; i < trail.size() && i < styles.size(); ++i) {
        TrailRenderer& t = *trail[i];
        const CharacterTrailLook& look = *styles[i];
        t.colorGradient = look.colorGradient;
        t.SetEndColor(look.EndColor());
        t.SetEndWidth(look.EndWidth());
        // A look without a material leaves the trail's present one in place.
        if (look.material) t.SetSharedMaterial(look.material);
        t.minVertexDistance = look.minVertexDistance;
        t.numCapVertices = look.numCapVertices;
        t.numCornerVertices = look.numCornerVertices;
        t.SetStartColor(look.StartColor());
        t.SetStartWidth(look.StartWidth());
        t.widthCurve = look.widthCurve;
        t.widthMultiplier = look.widthMultiplier;
        t.timeSec = look.timeSec;
    }

    baseMat = looks.GetMaterial(skinReward.skinMat);
    deathMat = looks.GetMaterial(skinReward.deathMat);
    // Has to follow the fetch of baseMat. It also means that a model showing its dead material
    // returns to the normal one when it changes skin.
    SetMatAsBase();

    if (!InRunScene() || !screenParticlesParent) return;
    GameObject* screenParent = screenParticlesParent();
    if (!screenParent) return;
    // Cleared before the new effect's name is tested, so a skin without a screen effect still
    // removes the former one.
    DestroyChildren(*screenParent);
    const std::string& screenEffect = looks.SkinScreenParticles(skinReward);
    if (screenEffect.empty()) return;
    GameObject* effect = Instantiate([&](GameObject& root) { looks.BuildParticles(screenEffect, root); }, screenEffect, screenParent);
    effect->transform().SetLocalScale(Vec3(1.0f));
}

void CharacterRig::SetAccessory(const AccessoryRewardObject* accReward) {
    equippedAccessory_ = accReward;
    for (auto it = spawnedAccessories.rbegin(); it != spawnedAccessories.rend(); ++it)
        if (GameObject* part = it->get()) GameObject::Destroy(part);
    spawnedAccessories.clear();
    // Tested after the old parts are destroyed, so null and "None" both undress the model.
    if (!accReward || accReward->RewardName() == "None") return;
    CharacterLooks& looks = CharacterLooks::Shared();
    for (const std::string& partName : accReward->parts) {
        Transform& target = GetAccessoryTargetTransform(AccessoryPart{partName});
        GameObject* part = Instantiate(looks.PartPrefab(partName), partName, &target.gameObject(), false);
        // With no offset, no turn and unit scale, the target transform alone decides how the part
        // sits.
        part->transform().SetLocalPosition(Vec3(0.0f));
        part->transform().SetLocalEulerAngles(Vec3(0.0f));
        part->transform().SetLocalScale(Vec3(1.0f));
        spawnedAccessories.emplace_back(part);
    }
}

Transform& CharacterRig::GetAccessoryTargetTransform(const AccessoryPart& accessory) {
    Transform* target = &transform();
    for (AccessoryPositioner* positioner : accessoryPositioners)
        if (positioner && positioner->accessory.visual == accessory.visual) target = &positioner->transform();
    return *target;
}

void CharacterRig::SetMatAsBase() {
    for (Renderer* r : meshRenderer)
        if (r) r->SetSharedMaterial(baseMat);
}

void CharacterRig::SetMatAsDead() {
    for (Renderer* r : meshRenderer)
        if (r) r->SetSharedMaterial(deathMat);
}

void CharacterRig::SetParticlesState(bool isShowing) {
    if (particlesParent) particlesParent->SetActive(isShowing);
}

void CharacterRig::ShowUnlockedVisuals(bool isUnlocked) {
    // Particles and animation come on for a locked character too; only the shader tells the two
    // apart.
    SetParticlesState(true);
    if (playerAnimation) playerAnimation->SetEnabled(true);
    std::string_view shader = isUnlocked ? UNLOCKED_SHADER : LOCKED_SHADER;
    if (isUnlocked && equippedSkin_ && !equippedSkin_->shader.empty()) shader = equippedSkin_->shader;
    if (!baseMat || !deathMat) {
        Log::Warning("ShowUnlockedVisuals before a skin was set on '{}'.", gameObject().name());
        return;
    }
    // Both materials change, so a later switch between normal and dead keeps the owned or locked
    // look.
    baseMat->SetShader(shader);
    deathMat->SetShader(shader);
}

void CharacterRig::ShowNewIndicator(bool isNew, const Prefab& newIndicatorPrefab) {
    if (!isNew || !newIndicatorPrefab) return;
    GameObject* marker = Instantiate(newIndicatorPrefab, "New Indicator", &gameObject(), false);
    marker->transform().SetLocalPosition(Vec3(0.0f));
}

}  // namespace zk
