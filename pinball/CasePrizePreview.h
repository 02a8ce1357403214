#pragma once
#include "platform/core/Component.h"

#include <array>
#include <memory>
#include <vector>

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
    /// Builds the prize's model now, hidden, so showing it later costs no frame a build. Models are kept
    /// until the stage dies; the rewards are the catalogue's, which outlive it.
    void Prepare(const RewardObject& reward);
    void Hide();
    bool showing() const;

    void Update() override;

private:
    struct PreparedModel {
        const RewardObject* reward = nullptr;
        GameObject* model = nullptr;
    };
    /// The prize's model, built the first time it is asked for; null for prizes without one.
    GameObject* ModelOf(const RewardObject& reward);
    GameObject* BuildModel(const RewardObject& reward);
    void Fit(GameObject& model);
    void FollowSlot();

    std::vector<PreparedModel> prepared_;
};

}  // namespace zk
