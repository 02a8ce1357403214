/*
 * Assembles the prize panel in one pass and stores its pieces in the fields of the manager that
 * will run it. AddPrizeManager loads a single layout, makes the canvas root and the manager, then
 * passes both on to helpers for the 3D stage, the level meter and the buttons. Places, sizes and
 * fonts are looked up in the layout by key, so a key used here has to exist there. The panel
 * starts invisible and lets touches through; the canvas group that controls this is shared by the
 * manager and the stage's backdrop.
 */
#include "pinball/PrizePanel.h"

#include "customisation/CharacterLooks.h"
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
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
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
// The manager's three button lists each get this many entries.
constexpr int BUTTON_SLOTS = 3;

/// Shows `label` from the language tables when they are loaded; the English default stays otherwise.
void Localise(GameObject* textObject, const char* label) {
    // A null object is skipped, so the result of a Find can be passed straight in.
    if (textObject) textObject->AddComponent<LanguageText>(label);
}

// One layout key gives both the size and the position, a second the font. Long words stay on one
// line and shrink to fit, down to half the font size: a size of 40 may drop to 20. The text starts
// empty for the caller or the manager to fill.
Text* MakeText(const Layout& layout, GameObject& parent, const char* name, std::string_view place, std::string_view font) {
    const int size = layout.FontSize(font);
    Text* t = Ui::CreateText(parent, name, "", size, layout.Rect(place).size);
    layout.Place(RectOf(t->gameObject()), place);
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    t->bestFit = true;
    t->maxSize = size;
    t->minSize = size / 2;
    return t;
}

/// The panel's parts pop in quickly, growing from nothing or from a thin line.
constexpr float POP_SECONDS = 0.2f;

// Each effect gets a child object of its own, so it can be placed or hidden apart from the others.
ParticleSystem* MakeEffect(GameObject& parent, const char* name, std::string_view effect) {
    return &CharacterLooks::Shared().BuildParticles(effect, *parent.AddChild(name), true);
}

// Builds everything the prize camera sees and fills the manager's model, coin and particle fields.
// The order matters at the end: the parts are created first, then the whole tree is put on the
// prize layer, and then the groups that must start hidden are switched off.
void BuildStage(Scene& scene, PrizeManager& prizes, CanvasGroup& group, const Layout& layout) {
    GameObject* stage = scene.CreateGameObject("Prize Stage");
    stage->transform().SetPosition(STAGE_ORIGIN);
    GameObject* cameraObject = stage->AddChild("Prize Camera");
    cameraObject->transform().SetLocalPosition(Vec3(0, 0, -6));
    auto* camera = cameraObject->AddComponent<Camera>();
    // Clearing only depth keeps the picture already drawn, so the game shows through behind the
    // prize, yet its depth values cannot hide the prize.
    camera->clearFlags = CameraClearFlags::Depth;
    camera->cullingMask = LayerMask::Of(PrizeManager::PRIZE_LAYER);
    camera->fieldOfView = 40.0f;
    camera->depth = 50;
    // The dim sheet and the prize belong to the panel: they cover every canvas below it, and its texts lie on them.
    camera->interfaceOrder = PANEL_SORTING_ORDER;
    camera->farClipPlane = 20.0f;
    // Off from the start, because the panel opens later; the backdrop below receives the pointer
    // to it.
    camera->SetEnabled(false);

    // The dim sheet between the scene and the prize, filling the camera's view.
    auto dim = Material::Create("Unlit", Color(0.02f, 0.03f, 0.07f, 0.0f));
    // The colour's alpha is zero, so with this blend mode the sheet cannot be seen until something
    // raises the alpha.
    dim->blendMode = BlendMode::Transparent;
    GameObject* sheet = stage->AddChild("Backdrop");
    sheet->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Quad(Vec2(40, 40))), dim);
    // At z 4 the sheet is 10 units from the camera at z -6, behind the prize and well inside the
    // far plane of 20. A 40 degree view spans about 7.3 units there, so a sheet of 40 covers it
    // even on a very wide screen.
    sheet->transform().SetLocalPosition(Vec3(0, 0, 4));
    auto* backdrop = stage->AddComponent<PrizeBackdrop>();
    // The backdrop works on the same group, camera and material that are set up here, not on
    // copies, so replacing one of them later means updating it here too.
    backdrop->group = &group;
    backdrop->prizeCamera = camera;
    backdrop->material = dim;

    prizes.characterModelParent = stage->AddChild("Model Holder");
    prizes.characterModelParent->transform().SetLocalPosition(Vec3(0, 0.3f, 0));
    prizes.characterTemplate = stage->AddChild("Character Template");
    // Models stand between the name bar and the rarity line, clear of both.
    prizes.characterTemplate->transform().SetLocalPosition(Vec3(0, layout.Number("modelHeight"), 0));
    // The single number scales all three axes alike, so a model keeps its proportions.
    prizes.characterTemplate->transform().SetLocalScale(Vec3(layout.Number("modelScale")));
    prizes.modelMaxHeight = layout.Number("modelMaxHeight");
    prizes.characterTemplate->SetActive(false);

    GameObject* coinObject = stage->AddChild("Coin");
    // A coin stands where a character would and no taller, so the title and the count stay clear.
    coinObject->transform().SetLocalPosition(Vec3(0, layout.Number("modelHeight"), 0));
    coinObject->transform().SetLocalScale(Vec3(layout.Number("coinScale")));
    const auto coinLooks = PrizeModels::CoinMaterials();
    // The manager keeps the whole set so it can change the coin's look later; until then the coin
    // wears the universal one.
    prizes.coinMaterials.assign(coinLooks.begin(), coinLooks.end());
    prizes.coinModel = coinObject->AddComponent<MeshRenderer>(PrizeModels::CoinMesh(), coinLooks[3]);

    prizes.characterParticleParent = stage->AddChild("Rarity Particles");
    // Half a unit further from the camera than the model, so the glow lies behind it but still in
    // front of the dim sheet.
    prizes.characterParticleParent->transform().SetLocalPosition(Vec3(0, 0.3f, 0.5f));
    prizes.characterMainParticle = MakeEffect(*prizes.characterParticleParent, "Main Particles", "Particles/rarityMain");
    prizes.characterSmallParticle = MakeEffect(*prizes.characterParticleParent, "Small Particles", "Particles/raritySmall");
    // Hung on the stage itself, not on the rarity particles' parent, so switching that parent off
    // leaves the confetti alone.
    prizes.confettiEffect = MakeEffect(*stage, "Confetti", "Particles/prizeConfetti");

    // The camera draws only this layer, so the walk has to come after the last child is added.
    // Anything put on the stage later needs its layer set separately, or it stays unseen.
    PrizeManager::SetLayerRecursively(*stage, PrizeManager::PRIZE_LAYER);
    prizes.characterModelParent->SetActive(false);
    coinObject->SetActive(false);
    prizes.characterParticleParent->SetActive(false);
}

// Stacks the slots downwards from the layout's "button" place. With a step of 100, slot 0 stays
// put, slot 1 sits 100 lower and slot 2 sits 200 lower. Button, outline animation and label are
// pushed together, so one index finds all three in the manager's lists.
void BuildButtons(const Layout& layout, GameObject& root, PrizeManager& prizes) {
    for (int i = 0; i < BUTTON_SLOTS; ++i) {
        LayoutRect place = layout.Rect("button");
        place.position.y -= layout.Number("buttonStep") * static_cast<float>(i);
        LayoutRect outlinePlace = place;
        // The layout number is the total growth in width and height, not the margin on each side.
        outlinePlace.size += Vec2(layout.Number("buttonOutline"));
        Image* outline = Ui::CreateImage(root, "Button Outline " + std::to_string(i), layout.Colour("buttonOutline"),
                                         outlinePlace.size);
        outline->cornerRadius = 24;
        // The outline is larger than its button and must not catch taps meant for it or for a
        // neighbour.
        outline->raycastTarget = false;
        outlinePlace.ApplyTo(RectOf(outline->gameObject()));
        auto* animation = outline->gameObject().AddComponent<PrizeButtonOutline>();
        animation->outline = outline;
        // Hidden only after its image is assigned, so the component already has something to act
        // on.
        animation->SetShown(false);

        Button* button = Ui::CreateButton(root, "Button " + std::to_string(i), "", place.size, layout.Colour("button"),
                                          layout.FontSize("buttonFont"));
        place.ApplyTo(RectOf(button->gameObject()));
        button->gameObject().AddComponent<SFXOnSelect>();
        button->gameObject().SetActive(false);
        GameObject* label = button->gameObject().Find("Label");
        prizes.buttons.push_back(button);
        prizes.buttonAnimations.push_back(animation);
        // A missing label still pushes a null, which keeps the three lists in step; users of this
        // list have to check for it.
        prizes.buttonTexts.push_back(label ? label->GetComponent<Text>() : nullptr);
    }
}

// Builds the level text, the meter over its background and the percentage under one parent, so the
// manager can show or hide them with a single switch.
void BuildLevelPart(const Layout& layout, GameObject& root, PrizeManager& prizes) {
    GameObject* level = Ui::CreateElement(root, "Level Panel");
    layout.Place(RectOf(*level), "levelPanel");
    prizes.levelText = MakeText(layout, *level, "Level Text", "levelText", "levelTextFont");
    Image* back = Ui::CreateImage(*level, "Level Meter Back", layout.Colour("levelMeterBack"), layout.Rect("levelMeterBack").size);
    back->cornerRadius = 11;
    layout.Place(RectOf(back->gameObject()), "levelMeterBack");
    Image* meter = Ui::CreateImage(*level, "Level Meter", layout.Colour("levelMeter"), layout.Rect("levelMeter").size);
    layout.Place(RectOf(meter->gameObject()), "levelMeter");
    meter->cornerRadius = 9;
    // A filled image shows only a fraction of itself, so progress is set through fillAmount and
    // the rectangle never needs resizing: 0.25 shows a quarter of the bar.
    meter->type = Image::Type::Filled;
    meter->fillMethod = Image::FillMethod::Horizontal;
    meter->fillOrigin = 0;
    meter->fillAmount = 0;
    prizes.levelMeter = meter;
    prizes.expPercentage = MakeText(layout, *level, "Exp Percentage", "expPercentage", "expPercentageFont");
    level->SetActive(false);
    prizes.levelPanel = level;
}

}  // namespace

// The manager is a component of the new root object, so the returned pointer is good only as long
// as that object lives. It is added before the parts, because the helpers write straight into its
// fields.
PrizeManager* AddPrizeManager(Scene& scene) {
    const Layout layout = Layout::Load("prizePanel");
    GameObject* root = scene.CreateGameObject("Prize Manager");
    root->SetLayer(PrizeManager::PRIZE_LAYER);
    RectOf(*root);
    root->AddComponent<Canvas>()->sortingOrder = PANEL_SORTING_ORDER;
    auto* group = root->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    group->interactable = false;
    // Alpha alone would leave a closed panel catching touches: the full-screen catcher below is
    // invisible even when open, so this flag is what lets taps through to the game.
    group->blocksRaycasts = false;
    // A full-screen catcher, so taps on the open panel never reach the run below.
    Image* catcher = Ui::CreatePanel(*root, "Touch Catcher", Color(0, 0, 0, 0));
    // Added before the buttons, so they lie above it and still get their own taps.
    catcher->raycastTarget = true;

    auto* prizes = root->AddComponent<PrizeManager>();
    prizes->canvasGroup = group;
    BuildStage(scene, *prizes, *group, layout);

    // The name bar with the borders sliding in from the sides.
    Image* bar = Ui::CreateImage(*root, "Name Bar", layout.Colour("nameBar"), layout.Rect("nameBarShown").size);
    bar->cornerRadius = 30;
    // The hidden scale squashes only the width, so the bar opens sideways from a thin upright
    // line. The reward name is its child and stretches along with it.
    prizes->nameBar = AnimatedUIMovement::Between(*root, bar->gameObject(), layout.Rect("nameBarShown"), layout.Rect("nameBarHidden"),
                                                  {.hiddenScale = Vec3(0, 1, 1), .time = POP_SECONDS});
    prizes->rewardName = MakeText(layout, bar->gameObject(), "Reward Name", "rewardName", "rewardNameFont");
    Image* left = Ui::CreateImage(*root, "Left Border", layout.Colour("border"), layout.Rect("leftBorderShown").size);
    left->cornerRadius = 7;
    // The borders travel between two layout places in the same time as the bar opens, so the three
    // arrive together.
    prizes->leftBorder = AnimatedUIMovement::Between(*root, left->gameObject(), layout.Rect("leftBorderShown"),
                                                     layout.Rect("leftBorderHidden"), {.time = POP_SECONDS});
    Image* right = Ui::CreateImage(*root, "Right Border", layout.Colour("border"), layout.Rect("rightBorderShown").size);
    right->cornerRadius = 7;
    prizes->rightBorder = AnimatedUIMovement::Between(*root, right->gameObject(), layout.Rect("rightBorderShown"),
                                                      layout.Rect("rightBorderHidden"), {.time = POP_SECONDS});

    prizes->spriteParent = Ui::CreateElement(*root, "Sprite Holder");
    layout.Place(RectOf(*prizes->spriteParent), "spriteHolder");
    // Pictures are given in the large units of the original layout; this holder scales them to the panel.
    const float spriteScale = layout.Number("spriteScale");
    // Children are laid out in the holder's own units: at a scale of 0.5, a picture 400 wide
    // covers 200 on the panel.
    prizes->spriteParent->transform().SetLocalScale(Vec3(spriteScale, spriteScale, 1));
    prizes->spriteIcon = Ui::CreateImage(*prizes->spriteParent, "Sprite Icon", Color::White(), layout.Rect("spriteIcon").size);
    layout.Place(RectOf(prizes->spriteIcon->gameObject()), "spriteIcon");
    prizes->spriteIcon->raycastTarget = false;
    // Made once with the panel and kept by the manager, so showing a track needs no new drawing.
    prizes->trackSprite = PrizeModels::TrackSprite();
    prizes->spriteParent->SetActive(false);

    prizes->extraTextParent = Ui::CreateElement(*root, "Extra Texts");
    layout.Place(RectOf(*prizes->extraTextParent), "extraTexts");
    prizes->subText = MakeText(layout, *prizes->extraTextParent, "Rarity Text", "rarityText", "rarityTextFont");
    prizes->flavorText = MakeText(layout, *prizes->extraTextParent, "Flavor Text", "flavorText", "flavorTextFont");
    prizes->flavorText->color = layout.Colour("flavorText");

    // Width and height both start at zero, so these parts grow from a point, unlike the name bar.
    const SlideStyle grow{.hiddenScale = Vec3(0, 0, 1), .time = POP_SECONDS};
    Text* duplicate = MakeText(layout, *root, "Duplicate Text", "duplicateShown", "duplicateFont");
    duplicate->SetText("Duplicate!");
    duplicate->color = layout.Colour("duplicate");
    // The English word is set first and stays if no language table is loaded.
    Localise(&duplicate->gameObject(), "duplicate");
    prizes->duplicateText = AnimatedUIMovement::Between(*root, duplicate->gameObject(), layout.Rect("duplicateShown"),
                                                        layout.Rect("duplicateHidden"), grow);
    Image* coinIcon = Ui::CreateImage(*root, "Duplicate Coin", layout.Colour("duplicateCoin"), layout.Rect("coinShown").size);
    coinIcon->cornerRadius = 17;
    coinIcon->raycastTarget = false;
    prizes->coin = AnimatedUIMovement::Between(*root, coinIcon->gameObject(), layout.Rect("coinShown"), layout.Rect("coinHidden"),
                                               grow);
    // One object, two handles: the label is for changing the words, the movement for showing and
    // hiding them.
    prizes->plusTextLabel = MakeText(layout, *root, "Plus Text", "plusShown", "plusFont");
    prizes->plusText = AnimatedUIMovement::Between(*root, prizes->plusTextLabel->gameObject(), layout.Rect("plusShown"),
                                                   layout.Rect("plusHidden"), grow);

    BuildLevelPart(layout, *root, *prizes);
    BuildButtons(layout, *root, *prizes);

    // The prize postcard: its maker answers through an object of its own name.
    prizes->sharing = scene.CreateGameObject(SharingPrize::OBJECT_NAME)->AddComponent<SharingPrize>();
    // The callback holds a plain pointer to the manager, so it may only be called while the
    // manager exists. The postcard chooses the parent, and the manager puts the copy there.
    prizes->sharing->makePrizeModel = [prizes](GameObject& parent) { return prizes->CopyShownModel(parent); };
    Button* share = Ui::CreateButton(*root, "Share Button", "Share", layout.Rect("shareButton").size, layout.Colour("shareButton"),
                                     layout.FontSize("shareButtonFont"));
    layout.Place(RectOf(share->gameObject()), "shareButton");
    share->gameObject().AddComponent<SFXOnSelect>();
    Localise(share->gameObject().Find("Label"), "share");
    share->OnClick.Add([prizes] { prizes->ShareButton(); }, prizes);
    // Hidden until the manager, which gets the pointer next, decides to offer sharing.
    share->gameObject().SetActive(false);
    prizes->shareButton = share;
    return prizes;
}

}  // namespace zk
