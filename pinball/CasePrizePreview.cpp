/*
 * Shows one prize as a turning 3D model, drawn by a camera of its own into the screen rectangle of
 * a UI slot. Create builds a separate stage with the camera switched off. Show picks the shared
 * coin or a model from the cache, building it on first use, and switches the camera on; Update
 * then turns it and follows the slot until Hide. The camera's enabled flag is the only record of
 * whether something is showing. Built models stay in prepared_, hidden between uses.
 */
#include "pinball/CasePrizePreview.h"

#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "economy/RewardObject.h"
#include "pinball/PrizeManager.h"
#include "pinball/PrizeModels.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace zk {

namespace {

constexpr Vec3 STAGE_ORIGIN{300.0f, -400.0f, 0.0f};
/// Where the camera looks, in the stage, and how large a model is made.
constexpr Vec3 VIEW_CENTRE{0.0f, 0.35f, 0.0f};
// Length given to a model's longest side. At the camera's 4.5 units a 30-degree view spans about
// 2.4, so 1.7 leaves a margin around the model.
constexpr float FIT_SIZE = 1.7f;

// Any colour outside 0 to 2 maps to entry 3, so the material list needs at least four entries.
int CoinMaterialIndex(BatteryState color) {
    const int index = static_cast<int>(color);
    return index >= 0 && index < 3 ? index : 3;
}

}  // namespace

// The preview starts hidden and without a slot, which the owner sets separately.
CasePrizePreview* CasePrizePreview::Create(Scene& scene) {
    GameObject* stage = scene.CreateGameObject("Case Prize Preview");
    stage->transform().SetPosition(STAGE_ORIGIN);
    auto* preview = stage->AddComponent<CasePrizePreview>();

    GameObject* cameraObject = stage->AddChild("Preview Camera");
    cameraObject->transform().SetLocalPosition(Vec3(0, 0.35f, -4.5f));
    auto* camera = cameraObject->AddComponent<Camera>();
    // Clearing depth alone keeps the picture already drawn, so the model appears over it.
    camera->clearFlags = CameraClearFlags::Depth;
    // This camera draws only the preview layer, so the coin and every built model must be put on
    // it or they will not appear.
    camera->cullingMask = LayerMask::Of(PREVIEW_LAYER);
    camera->fieldOfView = 30.0f;
    camera->depth = 60;
    camera->farClipPlane = 20.0f;
    camera->SetEnabled(false);
    preview->previewCamera = camera;

    GameObject* light = stage->AddChild("Preview Light");
    light->AddComponent<Light>()->intensity = 1.0f;
    light->transform().SetEulerAngles(Vec3(30, 25, 0));

    preview->modelParent = stage->AddChild("Preview Models");
    // The coin stands beside the model parent, not under it, which is why Show and Update handle
    // its rotation separately.
    GameObject* coin = stage->AddChild("Preview Coin");
    coin->transform().SetLocalPosition(Vec3(0, 0.35f, 0));
    coin->transform().SetLocalScale(Vec3(1.4f));
    coin->SetLayer(PREVIEW_LAYER);
    preview->coinMaterials = PrizeModels::CoinMaterials();
    preview->coinModel = coin->AddComponent<MeshRenderer>(PrizeModels::CoinMesh(), preview->coinMaterials[3]);
    coin->SetActive(false);
    return preview;
}

bool CasePrizePreview::showing() const { return previewCamera && previewCamera->enabled(); }

// The cache is keyed by the reward's address, so a reward must stay where it is for as long as the
// preview may be asked about it.
GameObject* CasePrizePreview::ModelOf(const RewardObject& reward) {
    for (const PreparedModel& p : prepared_)
        if (p.reward == &reward) return p.model;
    GameObject* model = BuildModel(reward);
    // A prize without a model is remembered too, so it is not tried again every time it comes round.
    prepared_.push_back({&reward, model});
    return model;
}

// Builds a model ahead of time so that Show need not. A reward already in the cache is left
// untouched, because its model may be the one on show and would be hidden by the last line.
void CasePrizePreview::Prepare(const RewardObject& reward) {
    if (dynamic_cast<const CoinRewardObject*>(&reward)) return;
    for (const PreparedModel& p : prepared_)
        if (p.reward == &reward) return;
    if (GameObject* model = ModelOf(reward)) model->SetActive(false);
}

// Hides the previous prize first, so a false result leaves nothing showing.
bool CasePrizePreview::Show(const RewardObject& reward) {
    Hide();
    // Every prize starts from the same angle, however far the last one had turned.
    modelParent->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    coinModel->gameObject().transform().SetLocalRotation(Quat(1, 0, 0, 0));
    if (const auto* coins = dynamic_cast<const CoinRewardObject*>(&reward)) {
        coinModel->SetSharedMaterial(coinMaterials[static_cast<size_t>(CoinMaterialIndex(coins->color))]);
        coinModel->gameObject().SetActive(true);
    } else {
        GameObject* model = ModelOf(reward);
        if (!model) return false;
        model->SetActive(true);
    }
    previewCamera->SetEnabled(true);
    // Places the view at once instead of waiting for the next Update, so the first picture is not
    // drawn in the rectangle of an earlier slot position.
    FollowSlot();
    return true;
}

// Returns null for a reward type without a model, for a missing roster, and for a skin or
// accessory with no character to wear it. ModelOf remembers that null as well.
GameObject* CasePrizePreview::BuildModel(const RewardObject& reward) {
    CharacterManager* roster = CharacterManager::instance;
    const CharacterRewardObject* character = nullptr;
    switch (reward.rewardType()) {
        case RewardType::Character: character = static_cast<const CharacterRewardObject*>(&reward); break;
        case RewardType::Skin: character = static_cast<const SkinRewardObject&>(reward).character; break;
        case RewardType::Accessory:
            // The accessory on the first character of the first group, the body hidden.
            if (roster && !roster->characters.empty() && roster->characters[0].Count() > 0) character = roster->characters[0][0];
            break;
        default: return nullptr;
    }
    if (!roster || !character) return nullptr;
    // Built while the stage is square to the camera, so the fit holds whenever it shows again.
    const Quat turned = modelParent->transform().localRotation();
    modelParent->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    CharacterRig* rig = nullptr;
    GameObject* model = roster->GenerateCharacterGameObject(*character, rig, modelParent);
    if (model) {
        if (rig) {
            if (reward.rewardType() == RewardType::Accessory) {
                rig->SetAccessory(static_cast<const AccessoryRewardObject*>(&reward));
                // The body stays (the accessory hangs on its parts) but is not drawn.
                for (Renderer* body : rig->meshRenderer)
                    if (body) body->SetEnabled(false);
                // Turned off separately, because the loop above only disables the renderers listed
                // as the body.
                rig->SetParticlesState(false);
            } else {
                // A skin prize wears itself; a character prize wears its default skin if it has
                // one.
                if (reward.rewardType() == RewardType::Skin)
                    rig->SetSkin(static_cast<const SkinRewardObject&>(reward));
                else if (character->defaultSkin)
                    rig->SetSkin(*character->defaultSkin);
                rig->ShowUnlockedVisuals(true);
            }
        }
        model->transform().SetLocalPosition(Vec3(0));
        model->transform().SetLocalEulerAngles(Vec3(0, 180, 0));
        PrizeManager::SetLayerRecursively(*model, PREVIEW_LAYER);
        // Comes last because it measures world bounds, which depend on the skin, the hidden body,
        // the position and the half turn set above.
        Fit(*model);
    }
    // Puts back the turn, so a model prepared while another is showing does not make that one
    // jump.
    modelParent->transform().SetLocalRotation(turned);
    return model;
}

// Scales the model by its longest side, then moves it so that the middle of its bounds, not its
// pivot, lands on the view centre.
void CasePrizePreview::Fit(GameObject& model) {
    // What shows (an accessory without its body, a tall character) fills the view, centred.
    Bounds total;
    bool any = false;
    for (MeshRenderer* renderer : model.GetComponentsInChildren<MeshRenderer>(false)) {
        // The body of an accessory preview is there but not drawn.
        Bounds b;
        if (!renderer->enabled() || !renderer->GetWorldBounds(b)) continue;
        // The first box replaces the default one, which would otherwise be counted as part of the
        // model.
        if (!any) total = b;
        total.Encapsulate(b.min);
        total.Encapsulate(b.max);
        any = true;
    }
    if (!any) return;
    const Vec3 size = total.size();
    const float extent = std::max({size.x, size.y, size.z});
    // A flat or empty box with no extent would make the division below fail, so such a model keeps
    // its size and place.
    if (extent <= 0.0f) return;
    // A model whose longest side is 3.4 gets 0.5.
    const float k = FIT_SIZE / extent;
    Transform& t = model.transform();
    const Vec3 pivot = t.position();
    t.SetLocalScale(t.localScale() * k);
    // Scaling about the pivot moves the bounds' centre to k times its old offset, which is
    // subtracted here. With the pivot at the stage origin, k of 0.5 and a centre 1.7 above the
    // pivot, the shift is 0.35 - 0.85 = -0.5, which brings the centre to 0.35. World offsets can
    // be used as local ones because the parent's rotation was reset before the build.
    t.SetLocalPosition(t.localPosition() + VIEW_CENTRE - k * (total.center() - pivot) - (pivot - gameObject().transform().position()));
}

// Only deactivates the models, so the next Show of the same reward finds them ready. Calling it
// when nothing shows does no harm.
void CasePrizePreview::Hide() {
    for (const PreparedModel& p : prepared_)
        if (p.model) p.model->SetActive(false);
    if (coinModel) coinModel->gameObject().SetActive(false);
    if (previewCamera) previewCamera->SetEnabled(false);
}

// Turns the slot's corners into fractions of the screen. On a screen 1920 wide, a slot from 480 to
// 960 gives x 0.25 and width 0.25. Without a slot the camera keeps its last rectangle.
void CasePrizePreview::FollowSlot() {
    if (!slot || !previewCamera) return;
    // The box around the corners, so a slot that is mirrored or turned still gives a rectangle the right way up.
    const auto corners = slot->GetWorldCorners();
    Vec2 low(corners[0]), high(corners[0]);
    for (const Vec3& corner : corners) {
        low = glm::min(low, Vec2(corner));
        high = glm::max(high, Vec2(corner));
    }
    // At least 1, so a screen size of zero cannot cause a division by zero.
    const float width = static_cast<float>(std::max(Application::screenWidth(), 1));
    const float height = static_cast<float>(std::max(Application::screenHeight(), 1));
    previewCamera->rect = Rect{low.x / width, low.y / height, (high.x - low.x) / width, (high.y - low.y) / height};
}

void CasePrizePreview::Update() {
    if (!showing()) return;
    // A slot that is hidden or faded away takes its model with it.
    if (slot && !slot->gameObject().activeInHierarchy()) {
        Hide();
        return;
    }
    // Scaled by the frame time, so the speed does not depend on the frame rate. The same turn goes
    // to the models' parent and the coin, whichever is visible.
    const Quat turn = QuatFromEuler(Vec3(0, TURN_DEGREES_PER_SECOND * Time::deltaTime(), 0));
    modelParent->transform().SetLocalRotation(modelParent->transform().localRotation() * turn);
    Transform& coin = coinModel->gameObject().transform();
    coin.SetLocalRotation(coin.localRotation() * turn);
    // Repeated each frame, since the slot may move or the screen change size while the prize
    // shows.
    FollowSlot();
}

}  // namespace zk
