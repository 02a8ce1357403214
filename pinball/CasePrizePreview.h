#pragma once
#include "platform/core/Component.h"

#include <array>
#include <memory>

namespace zk {

class Camera;
class Material;
class MeshRenderer;
class RectTransform;
class RewardObject;
class Scene;

/// The turning 3D model of a previewed case prize (a coin, or the character, skin or accessory on a model), drawn by
/// its own camera into the screen rectangle of a slot of the interface, over the interface below it.
class CasePrizePreview : public Component {
public:
    /// The layer only the preview camera sees.
    static constexpr int PREVIEW_LAYER = 23;
    static constexpr float TURN_DEGREES_PER_SECOND = 72.0f;

    Camera* previewCamera = nullptr;
    GameObject* modelParent = nullptr;
    MeshRenderer* coinModel = nullptr;
    /// Coin looks: green, yellow, red, universal.
    std::array<std::shared_ptr<Material>, 4> coinMaterials;
    /// Where on the screen the model is drawn.
    RectTransform* slot = nullptr;

    /// Builds the stage far below the table in `scene`.
    static CasePrizePreview* Create(Scene& scene);

    /// Shows the prize's model; false for prizes drawn as pictures (tracks), which hides the stage.
    bool Show(const RewardObject& reward);
    void Hide();
    bool showing() const;

    void Update() override;

private:
    void ClearModels();
    void Fit(GameObject& model);
    void FollowSlot();
};

}  // namespace zk
