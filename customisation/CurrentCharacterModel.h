#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zk {

class CharacterRig;
class CharacterRewardObject;

/// Keeps the current character's dressed model as a child of its object (the run's hero) and builds a
/// fresh one every time the current character changes.
class CurrentCharacterModel : public Component {
public:
    /// Called once before the first frame; the character manager has chosen the current character by now.
    void Start() override;
    void OnDestroy() override;

    /// Throws the model away and builds the current character's.
    void Rebuild();

    CharacterRig* rig() const { return rig_.get(); }
    GameObject* modelObject() const { return model_.get(); }

    /// The radius the looks are authored at; a hero of another size scales its model by its radius over this.
    static constexpr float LOOK_RADIUS = 0.5f;

    /// Uniform scale of the model.
    float scale = 1.0f;

private:
    void Build(const CharacterRewardObject& character);

    Ref<GameObject> model_;
    Ref<CharacterRig> rig_;
    bool listening_ = false;
};

}  // namespace zk
