/*
 * Start subscribes to character selections and builds the first model itself; each later selection
 * goes straight to Build, which replaces model and rig together.
 */
#include "customisation/CurrentCharacterModel.h"

#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "platform/core/Log.h"

namespace zk {

void CurrentCharacterModel::Start() {
    CharacterManager::OnCharacterSelected.Add([this](const CharacterRewardObject& character) { Build(character); }, this);
    listening_ = true;
    Rebuild();
}

void CurrentCharacterModel::OnDestroy() {
    // The handler captures `this`, so it must not outlive the component.
    if (listening_) CharacterManager::OnCharacterSelected.RemoveOwner(this);
}

void CurrentCharacterModel::Rebuild() {
    const CharacterManager* manager = CharacterManager::instance;
    // With no current character, a model built earlier stays in place.
    if (!manager || !manager->currentCharacterObject) {
        Log::Warning("No current character for '{}'; it shows no model.", gameObject().name());
        return;
    }
    Build(*manager->currentCharacterObject);
}

void CurrentCharacterModel::Build(const CharacterRewardObject& character) {
    if (!CharacterManager::instance) return;
    if (GameObject* old = model_.get()) GameObject::Destroy(old);
    CharacterRig* rig = nullptr;
    GameObject* model = CharacterManager::instance->GenerateCharacterGameObject(character, rig, &gameObject());
    // `scale` is read only here, so a change shows at the next build.
    model->transform().SetLocalScale(Vec3(scale));
    model_ = model;
    rig_ = rig;
}

}  // namespace zk
