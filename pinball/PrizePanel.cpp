#include "pinball/PrizePanel.h"

#include "pinball/PrizeBackdrop.h"
#include "pinball/PrizeButtonOutline.h"
#include "pinball/PrizeManager.h"
#include "pinball/PrizeModels.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/SharingPrize.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/LanguageText.h"
#include "shell/SFXOnSelect.h"

namespace zk {

namespace {

/// The stage sits far below every scene's world, so only the panel's camera sees it.
const Vec3 STAGE_ORIGIN{0.0f, -5000.0f, 0.0f};
/// Above every panel it may open over (the wheel, the game-over screen and the run's postcard tab at 60).
constexpr int PANEL_SORTING_ORDER = 61;
constexpr int BUTTON_SLOTS = 3;
constexpr Color BAR{0.08f, 0.09f, 0.16f, 0.92f};
constexpr Color GOLD{1.0f, 0.75f, 0.0f, 1.0f};
constexpr Color BUTTON{0.19f, 0.78f, 0.0f, 1.0f};

/// Shows `label` from the language tables when they are loaded; the English default stays otherwise.
void Localise(GameObject* textObject, const char* label) {
    if (textObject) textObject->AddComponent<LanguageText>(label);
}

Text* MakeText(GameObject& parent, const char* name, int size, Vec2 pos, Vec2 box) {
    Text* t = Ui::CreateText(parent, name, "", size, box);
    RectOf(t->gameObject()).Place({0.5f, 0.5f}, pos, box);
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    t->bestFit = true;
    t->maxSize = size;
    t->minSize = size / 2;
    return t;
}

LayoutRect Centred(Vec2 position, Vec2 size) { return {.position = position, .size = size}; }

ParticleSystem* MakeSparkles(GameObject& parent, const char* name, float rate, float size, float speed) {
    GameObject* go = parent.AddChild(name);
    auto* p = go->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->loop = true;
    p->shape = EmitShape::Sphere;
    p->shapeRadius = 0.9f;
    p->rateOverTime = rate;
    p->startLifetime = RandomRange(0.6f, 1.2f);
    p->startSpeed = RandomRange(speed * 0.5f, speed);
    p->startSize = RandomRange(size * 0.5f, size);
    p->maxParticles = 200;
    auto look = Material::Create("Particles", Color::White());
    look->blendMode = BlendMode::Additive;
    look->SetMainTexture(Texture::SoftDot());
    p->SetSharedMaterial(look);
    return p;
}

void BuildStage(Scene& scene, PrizeManager& prizes, CanvasGroup& group) {
    GameObject* stage = scene.CreateGameObject("Prize Stage");
    stage->transform().SetPosition(STAGE_ORIGIN);
    GameObject* cameraObject = stage->AddChild("Prize Camera");
    cameraObject->transform().SetLocalPosition(Vec3(0, 0, -6));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Depth;
    camera->cullingMask = LayerMask::Of(PrizeManager::PRIZE_LAYER);
    camera->fieldOfView = 40.0f;
    camera->depth = 50;
    // The dim sheet and the prize belong to the panel: they cover every canvas below it, and its texts lie on them.
    camera->interfaceOrder = PANEL_SORTING_ORDER;
    camera->farClipPlane = 20.0f;
    camera->SetEnabled(false);

    // The dim sheet between the scene and the prize, filling the camera's view.
    auto dim = Material::Create("Unlit", Color(0.02f, 0.03f, 0.07f, 0.0f));
    dim->blendMode = BlendMode::Transparent;
    GameObject* sheet = stage->AddChild("Backdrop");
    sheet->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Quad(Vec2(40, 40))), dim);
    sheet->transform().SetLocalPosition(Vec3(0, 0, 4));
    auto* backdrop = stage->AddComponent<PrizeBackdrop>();
    backdrop->group = &group;
    backdrop->prizeCamera = camera;
    backdrop->material = dim;

    prizes.characterModelParent = stage->AddChild("Model Holder");
    prizes.characterModelParent->transform().SetLocalPosition(Vec3(0, 0.3f, 0));
    prizes.characterTemplate = stage->AddChild("Character Template");
    prizes.characterTemplate->transform().SetLocalPosition(Vec3(0, -0.45f, 0));
    prizes.characterTemplate->transform().SetLocalScale(Vec3(1.3f));
    prizes.characterTemplate->SetActive(false);

    GameObject* coinObject = stage->AddChild("Coin");
    coinObject->transform().SetLocalPosition(Vec3(0, 0.3f, 0));
    coinObject->transform().SetLocalScale(Vec3(1.6f));
    const auto coinLooks = PrizeModels::CoinMaterials();
    prizes.coinMaterials.assign(coinLooks.begin(), coinLooks.end());
    prizes.coinModel = coinObject->AddComponent<MeshRenderer>(PrizeModels::CoinMesh(), coinLooks[3]);

    prizes.characterParticleParent = stage->AddChild("Rarity Particles");
    prizes.characterParticleParent->transform().SetLocalPosition(Vec3(0, 0.3f, 0.5f));
    prizes.characterMainParticle = MakeSparkles(*prizes.characterParticleParent, "Main Particles", 30, 0.35f, 1.2f);
    prizes.characterSmallParticle = MakeSparkles(*prizes.characterParticleParent, "Small Particles", 60, 0.12f, 2.0f);

    PrizeManager::SetLayerRecursively(*stage, PrizeManager::PRIZE_LAYER);
    prizes.characterModelParent->SetActive(false);
    coinObject->SetActive(false);
    prizes.characterParticleParent->SetActive(false);
}

void BuildButtons(GameObject& root, PrizeManager& prizes) {
    for (int i = 0; i < BUTTON_SLOTS; ++i) {
        const Vec2 at(0, -290.0f - 88.0f * static_cast<float>(i));
        const Vec2 size(320, 74);
        Image* outline = Ui::CreateImage(root, "Button Outline " + std::to_string(i), GOLD, size + Vec2(14, 14));
        outline->cornerRadius = 24;
        outline->raycastTarget = false;
        RectOf(outline->gameObject()).Place({0.5f, 0.5f}, at, size + Vec2(14, 14));
        auto* animation = outline->gameObject().AddComponent<PrizeButtonOutline>();
        animation->outline = outline;
        animation->SetShown(false);

        Button* button = Ui::CreateButton(root, "Button " + std::to_string(i), "", size, BUTTON, 34);
        RectOf(button->gameObject()).Place({0.5f, 0.5f}, at, size);
        button->gameObject().AddComponent<SFXOnSelect>();
        button->gameObject().SetActive(false);
        GameObject* label = button->gameObject().Find("Label");
        prizes.buttons.push_back(button);
        prizes.buttonAnimations.push_back(animation);
        prizes.buttonTexts.push_back(label ? label->GetComponent<Text>() : nullptr);
    }
}

void BuildLevelPart(GameObject& root, PrizeManager& prizes) {
    GameObject* level = Ui::CreateElement(root, "Level Panel");
    RectOf(*level).Place({0.5f, 0.5f}, {0, 385}, {420, 90});
    prizes.levelText = MakeText(*level, "Level Text", 34, {0, 24}, {400, 44});
    Image* back = Ui::CreateImage(*level, "Level Meter Back", Color(0.1f, 0.1f, 0.16f, 1), {360, 22});
    back->cornerRadius = 11;
    RectOf(back->gameObject()).Place({0.5f, 0.5f}, {0, -16}, {360, 22});
    Image* meter = Ui::CreateImage(*level, "Level Meter", GOLD, {356, 18});
    RectOf(meter->gameObject()).Place({0.5f, 0.5f}, {0, -16}, {356, 18});
    meter->cornerRadius = 9;
    meter->type = Image::Type::Filled;
    meter->fillMethod = Image::FillMethod::Horizontal;
    meter->fillOrigin = 0;
    meter->fillAmount = 0;
    prizes.levelMeter = meter;
    prizes.expPercentage = MakeText(*level, "Exp Percentage", 20, {0, -16}, {200, 22});
    level->SetActive(false);
    prizes.levelPanel = level;
}

}  // namespace

PrizeManager* AddPrizeManager(Scene& scene) {
    GameObject* root = scene.CreateGameObject("Prize Manager");
    root->SetLayer(PrizeManager::PRIZE_LAYER);
    RectOf(*root);
    root->AddComponent<Canvas>()->sortingOrder = PANEL_SORTING_ORDER;
    auto* group = root->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
    // A full-screen catcher, so taps on the open panel never reach the run below.
    Image* catcher = Ui::CreatePanel(*root, "Touch Catcher", Color(0, 0, 0, 0));
    catcher->raycastTarget = true;

    auto* prizes = root->AddComponent<PrizeManager>();
    prizes->canvasGroup = group;
    BuildStage(scene, *prizes, *group);

    // The name bar with the borders sliding in from the sides.
    Image* bar = Ui::CreateImage(*root, "Name Bar", BAR, {460, 96});
    bar->cornerRadius = 30;
    prizes->nameBar = AnimatedUIMovement::Between(*root, bar->gameObject(), Centred({0, 250}, {460, 96}), Centred({0, 250}, {460, 96}), {.hiddenScale = Vec3(0, 1, 1), .time = 0.2f});
    prizes->rewardName = MakeText(bar->gameObject(), "Reward Name", 46, {0, 0}, {420, 80});
    Image* left = Ui::CreateImage(*root, "Left Border", GOLD, {14, 520});
    left->cornerRadius = 7;
    prizes->leftBorder = AnimatedUIMovement::Between(*root, left->gameObject(), Centred({-236, 20}, {14, 520}), Centred({-330, 20}, {14, 520}), {.time = 0.2f});
    Image* right = Ui::CreateImage(*root, "Right Border", GOLD, {14, 520});
    right->cornerRadius = 7;
    prizes->rightBorder = AnimatedUIMovement::Between(*root, right->gameObject(), Centred({236, 20}, {14, 520}), Centred({330, 20}, {14, 520}), {.time = 0.2f});

    prizes->spriteParent = Ui::CreateElement(*root, "Sprite Holder");
    RectOf(*prizes->spriteParent).Place({0.5f, 0.5f}, {0, 40}, {320, 320});
    // Pictures are given in the large units of the original layout; this holder scales them to the panel.
    prizes->spriteParent->transform().SetLocalScale(Vec3(0.4f, 0.4f, 1));
    prizes->spriteIcon = Ui::CreateImage(*prizes->spriteParent, "Sprite Icon", Color::White(), {800, 800});
    prizes->spriteIcon->raycastTarget = false;
    prizes->trackSprite = PrizeModels::TrackSprite();
    prizes->spriteParent->SetActive(false);

    prizes->extraTextParent = Ui::CreateElement(*root, "Extra Texts");
    RectOf(*prizes->extraTextParent).Stretch();
    prizes->subText = MakeText(*prizes->extraTextParent, "Rarity Text", 36, {0, -150}, {440, 46});
    prizes->flavorText = MakeText(*prizes->extraTextParent, "Flavor Text", 24, {0, -192}, {460, 32});
    prizes->flavorText->color = Color(0.85f, 0.87f, 0.92f, 1);

    Text* duplicate = MakeText(*root, "Duplicate Text", 30, {0, 0}, {300, 40});
    duplicate->SetText("Duplicate!");
    duplicate->color = GOLD;
    Localise(&duplicate->gameObject(), "duplicate");
    prizes->duplicateText = AnimatedUIMovement::Between(*root, duplicate->gameObject(), Centred({0, -232}, {300, 40}), Centred({0, -232}, {300, 40}), {.hiddenScale = Vec3(0, 0, 1), .time = 0.2f});
    Image* coinIcon = Ui::CreateImage(*root, "Duplicate Coin", Color(0.55f, 0.85f, 1.0f, 1), {34, 34});
    coinIcon->cornerRadius = 17;
    coinIcon->raycastTarget = false;
    prizes->coin = AnimatedUIMovement::Between(*root, coinIcon->gameObject(), Centred({-40, -268}, {34, 34}), Centred({-40, -268}, {34, 34}), {.hiddenScale = Vec3(0, 0, 1), .time = 0.2f});
    prizes->plusTextLabel = MakeText(*root, "Plus Text", 30, {0, 0}, {120, 38});
    prizes->plusText = AnimatedUIMovement::Between(*root, prizes->plusTextLabel->gameObject(), Centred({30, -268}, {120, 38}), Centred({30, -268}, {120, 38}), {.hiddenScale = Vec3(0, 0, 1), .time = 0.2f});

    BuildLevelPart(*root, *prizes);
    BuildButtons(*root, *prizes);

    // The prize postcard: its maker answers through an object of its own name.
    prizes->sharing = scene.CreateGameObject(SharingPrize::OBJECT_NAME)->AddComponent<SharingPrize>();
    prizes->sharing->makePrizeModel = [prizes](GameObject& parent) { return prizes->CopyShownModel(parent); };
    Button* share = Ui::CreateButton(*root, "Share Button", "Share", {150, 60}, Color(0.25f, 0.55f, 1.0f, 1), 28);
    RectOf(share->gameObject()).Place({1, 1}, {-95, -60}, {150, 60});
    share->gameObject().AddComponent<SFXOnSelect>();
    Localise(share->gameObject().Find("Label"), "share");
    share->onClick.Add([prizes] { prizes->ShareButton(); }, prizes);
    share->gameObject().SetActive(false);
    prizes->shareButton = share;
    return prizes;
}

}  // namespace zk
