/*
 * Builds the guided run's scene in code and registers it under the name "Tutorial".
 * BuildTutorialScene loads the values and the obstacle sheet first; with a sheet in hand it builds
 * the camera rig, world, hero, drag hand, coins and instruction cards, and wires them into one
 * Tutorial component. A null result makes the registered builder lead on to "Main". The hooks that
 * let other screens move the tutorial pointer are installed at registration, not by the scene, so
 * they also work while this scene is not loaded.
 */
#include "tutorial/TutorialScenes.h"

#include "characterselect/CharacterSelect.h"
#include "customisation/CurrentCharacterModel.h"
#include "pinball/PrizeManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "run/AutoPlay.h"
#include "run/BlockRegistry.h"
#include "run/CameraMovement.h"
#include "run/Coin.h"
#include "run/HeroModel.h"
#include "run/ModelLook.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"
#include "run/RhythmManager.h"
#include "run/RunSceneValues.h"
#include "run/RunScenes.h"
#include "run/SheetLoader.h"
#include "run/StartScreen.h"
#include "shell/HandArt.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/TutorialPointer.h"
#include "shell/WipeAnimation.h"
#include "tutorial/BatteryCoinLook.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialAutoPlay.h"
#include "tutorial/TutorialBlocker.h"
#include "tutorial/TutorialPlayer.h"
#include "tutorial/TutorialValues.h"
#include "tutorial/WipeWindow.h"

namespace zk {

namespace {

/// The drag hand's own layer: it falls through everything.
constexpr int HAND_LAYER = 14;
constexpr int TUTORIAL_SORTING_ORDER = 15;
constexpr float PANEL_SETTLE_SECONDS = 0.6f;
constexpr Vec2 CARD_SIZE{480, 104};
constexpr Color CARD{0.09f, 0.10f, 0.16f, 0.86f};
constexpr Color DEATH_CARD{0.45f, 0.08f, 0.12f, 0.9f};
constexpr Color PAPER{0.97f, 0.96f, 0.92f, 1.0f};

TutorialPlayer* BuildHero(Scene& scene, const RunSceneValues& values, const TutorialValues& tutorial) {
    GameObject* hero = scene.CreateGameObject("Player");
    auto* player = hero->AddComponent<TutorialPlayer>();
    // The next line dereferences playerCharacter without a check, so the body has to be built
    // before the model component is added.
    BuildHeroBody(*hero, *player, values);
    // The ratio fits a look made for LOOK_RADIUS to the hero's real radius; equal radii give a
    // scale of 1.
    player->playerCharacter->AddComponent<CurrentCharacterModel>()->scale = values.heroRadius / CurrentCharacterModel::LOOK_RADIUS;
    player->tutorialSafeSpots = tutorial.safeSpots;
    return player;
}

/// The hand that shows how to drag before the first touch, with the pulsing ring under its fingertip.
void BuildDragHand(Scene& scene, TutorialPlayer& player, const TutorialValues& tutorial) {
    GameObject* hand = scene.CreateGameObject("Drag Hand");
    hand->SetLayer(HAND_LAYER);
    hand->transform().SetPosition(tutorial.dragHandOffset);
    auto* body = hand->AddComponent<Rigidbody>();
    // A kinematic body stays where it is put. The hero receives this body below, so it can let the
    // hand drop later.
    body->SetIsKinematic(true);
    hand->AddComponent<SphereCollider>()->SetRadius(0.2f);
    // The loop covers all 32 layers, the hand's own included. The setting belongs to the layer and
    // not to this object, so anything else put on HAND_LAYER would stop colliding too.
    for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(HAND_LAYER, layer);

    // The sway is tweened on a child in local space, which leaves the position of the parent to
    // its rigidbody.
    GameObject* sway = hand->AddChild("Sway");
    GameObject* picture = sway->AddChild("Hand");
    auto* sprite = picture->AddComponent<SpriteRenderer>();
    sprite->SetSprite(PointingHandTexture());
    sprite->SetSize(Vec2(tutorial.dragHandSize));
    // The fingertip, not the picture's centre, sits at the hand's origin.
    picture->transform().SetLocalPosition(
        Vec3((0.5f - HAND_TIP_U) * tutorial.dragHandSize, (0.5f - HAND_TIP_V) * tutorial.dragHandSize, 0));
    // The tween runs from local x 0 to -dragSwayX and back without end. With the defaults the hand
    // starts at x 0.75 and sways by 0.9, so the fingertip travels between 0.75 and -0.15, 0.9
    // seconds each way.
    Tween::MoveLocal(*sway, Vec3(-tutorial.dragSwayX, 0, 0), tutorial.dragSwaySeconds)
        .SetEase(Ease::InOutSine)
        .SetRepeat(-1)
        .SetPingPong();

    // The ring sways with the hand, under its fingertip.
    GameObject* ring = sway->AddChild("Hold Hint");
    // The small z offset keeps the ring out of the plane of the hand picture.
    ring->transform().SetLocalPosition(Vec3(0, 0, 0.05f));
    auto* dot = ring->AddComponent<SpriteRenderer>();
    dot->SetSprite(TapDotTexture());
    dot->SetSize(Vec2(tutorial.dragHandSize * 0.6f));
    Tween::Scale(*ring, Vec3(1.35f), 0.6f).SetEase(Ease::InOutSine).SetRepeat(-1).SetPingPong();

    // The ring is a child of the sway, and the sway a child of the hand, so whatever is done to
    // the sway object as a whole also reaches the ring.
    player.dragHand = body;
    player.dragAnimation = sway;
    player.tutorialAnimation = ring;
}

// Hangs three show coins under the camera rig, so they travel with it. The returned list holds
// three non-null coins in creation order. They all start at the holder's origin, since nothing
// here spreads them out.
std::vector<Coin*> BuildBatteryCoins(GameObject& rig, const TutorialValues& tutorial) {
    GameObject* holder = rig.AddChild("Battery Coins");
    holder->transform().SetLocalPosition(tutorial.batteryCoinsOffset);
    holder->transform().SetLocalScale(Vec3(tutorial.batteryCoinsScale));
    std::vector<Coin*> coins;
    const BlockKind* coinKind = BlockRegistry::Find("Coin");
    for (int i = 0; i < 3; ++i) {
        GameObject* object = holder->AddChild("Battery Coin " + std::to_string(i));
        // Without a registered coin kind or prefab the object stays bare; the fallback at the end
        // of the loop still gives it a Coin, so callers need no null check.
        if (coinKind && coinKind->prefab) coinKind->prefab(*object);
        // Only for show: the hero stays under them during the lesson and must not pick them up.
        if (auto* trigger = object->GetComponent<SphereCollider>()) trigger->SetEnabled(false);
        // Set after the prefab has run, so it replaces any scale the prefab chose. With the
        // default holder scale of 2 the coin ends at 2 × 0.25 = 0.5 in the rig's space.
        object->transform().SetLocalScale(Vec3(0.25f));
        object->AddComponent<BatteryCoinLook>()->look = object->GetComponent<ModelLook>();
        auto* coin = object->GetComponent<Coin>();
        coins.push_back(coin ? coin : object->AddComponent<Coin>());
    }
    return coins;
}

// Makes one instruction as card, clipping window and text, nested in that order. The wipe drives
// the card's fill, WipeWindow copies the fill to the window's width, and the window's RectMask
// cuts the text to match. The death text differs in colour and sits near the centre, where the
// others hang from the top edge.
WipeAnimation* BuildInstruction(GameObject& parent, size_t index, const std::string& label) {
    const bool deathText = index == Tutorial::DEATH_TEXT;
    Image* card = Ui::CreateImage(parent, "Instruction " + std::to_string(index), deathText ? DEATH_CARD : CARD, CARD_SIZE);
    card->type = Image::Type::Filled;
    card->fillMethod = Image::FillMethod::Horizontal;
    card->raycastTarget = false;
    if (deathText)
        RectOf(card->gameObject()).Place({0.5f, 0.5f}, {0, -60}, CARD_SIZE);
    else
        RectOf(card->gameObject()).Place({0.5f, 1}, {0, -430}, CARD_SIZE);
    GameObject* window = Ui::CreateElement(card->gameObject(), "Window");
    window->AddComponent<RectMask>();
    // Anchor and pivot both lie on the left edge, so a change of width moves just the right edge.
    RectOf(*window).Place({0, 0.5f}, {0, 0}, CARD_SIZE, {0, 0.5f});
    Text* text = Ui::CreateText(*window, "Text", "", 32, {CARD_SIZE.x - 30, CARD_SIZE.y - 10});
    // Placed from the window's left edge, the text stands still while the window widens; placed
    // from its centre it would slide. The centre is 240 units in and the text 450 wide, which
    // leaves 15 units on either side.
    RectOf(text->gameObject()).Place({0, 0.5f}, {CARD_SIZE.x / 2, 0}, {CARD_SIZE.x - 30, CARD_SIZE.y - 10});
    text->color = PAPER;
    text->bestFit = true;
    text->maxSize = 32;
    text->minSize = 18;
    auto* languageText = text->gameObject().AddComponent<LanguageText>(label);
    auto* wipe = card->gameObject().AddComponent<WipeAnimation>();
    wipe->maskedImage = card;
    wipe->textComponent = languageText;
    auto* follow = card->gameObject().AddComponent<WipeWindow>();
    follow->mask = card;
    follow->window = &RectOf(*window);
    // With no fill the next LateUpdate narrows the window to 0, so card and text start hidden
    // together.
    card->fillAmount = 0.0f;
    return wipe;
}

// A label's place in the list becomes its place in instructionText, and Tutorial::DEATH_TEXT picks
// its card by that index. Reordering the labels therefore changes which text a stage shows.
void BuildInstructions(Scene& scene, Tutorial& tutorial, const TutorialValues& values) {
    Canvas* canvas = Ui::CreateCanvas(scene, "Tutorial Canvas", TUTORIAL_SORTING_ORDER);
    GameObject* safe = Ui::CreateElement(canvas->gameObject(), "Safe Area");
    RectOf(*safe).Stretch();
    RectOf(*safe).FitToSafeArea();
    for (size_t i = 0; i < values.instructionLabels.size(); ++i)
        tutorial.instructionText.push_back(BuildInstruction(*safe, i, values.instructionLabels[i]));
    GameObject* page = Ui::CreateElement(*safe, "Second Page");
    RectOf(*page).Stretch();
    tutorial.secondPage = page->AddComponent<CanvasGroup>();
}

// Asks for the pointer through the target's own scene at each call, so no stored pointer can
// outlive a scene change. Nothing happens when none can be had.
void PointAt(RectTransform& target, bool positiveSlope, float delaySec) {
    if (TutorialPointer* pointer = TutorialPointer::Ensure(target.gameObject().scene()))
        pointer->PointAtRect(target, positiveSlope, delaySec);
}

void InstallPointerHooks() {
    // The pinball menu and the prize panel slide in as they ask; the hand reads where the control settled.
    PrizeManager::pointTutorialAt = [](RectTransform& target) { PointAt(target, false, PANEL_SETTLE_SECONDS); };
    // These two slots take over the caller's slope and delay or hide the hand; hiding does not
    // create a pointer when there is none.
    CharacterSelect::pointAtRect = PointAt;
    CharacterSelect::hidePointer = [] {
        if (TutorialPointer::instance) TutorialPointer::instance->Hide();
    };
}

}  // namespace

// A sheet that fails to load is what makes this return null. Faults in the run's values are logged
// and the build goes on, and TutorialValues falls back to defaults by itself.
Tutorial* BuildTutorialScene(Scene& scene, const std::string& assetsRoot) {
    std::vector<std::string> errors;
    RunSceneValues values;
    if (!RunSceneValues::Load(JoinPath(JoinPath(assetsRoot, "run"), "scene.json"), values, errors))
        for (const std::string& e : errors) Log::Warning("Tutorial: {}", e);
    const std::string tutorialDir = JoinPath(assetsRoot, "tutorial");
    const TutorialValues tutorialValues = TutorialValues::Load(JoinPath(tutorialDir, "tutorial.json"));

    EnsureRunManagers(scene, values);
    GameObject* managerObject = scene.CreateGameObject("Obstacle Manager");
    // The sheet's templates live under the manager object, so destroying that object on failure
    // removes whatever was loaded so far.
    GameObject* templates = managerObject->AddChild("Templates");
    std::string error;
    ObstacleSheet* sheet = SheetLoader::LoadFile(JoinPath(tutorialDir, "sheet.json"), "tutorial/sheet.json", *templates, error);
    if (!sheet) {
        // Without its sheet the lesson cannot be taught; the player still reaches the game.
        Log::Error("{}; the tutorial is skipped.", error);
        GameObject::Destroy(managerObject);
        return nullptr;
    }
    // Added after the sheet has loaded, so a skipped tutorial leaves no obstacle manager behind.
    auto* manager = managerObject->AddComponent<ObstacleManager>();
    manager->tutorialSheet = sheet;
    manager->obstacleSheetPrefab = BuildLiveSheet;

    GameObject* rig = BuildCameraRig(scene, values);
    GameObject* main = rig->GetComponent<CameraMovement>()->mainCamera;
    // The start pose goes to the main camera and not to the rig, which carries the lesson's coins.
    main->transform().SetPosition(values.startPose.position);
    main->transform().SetEulerAngles(values.startPose.eulerAngles);
    BuildRunWorld(scene, *rig, values.xBound);
    TutorialPlayer* player = BuildHero(scene, values, tutorialValues);
    BuildDragHand(scene, *player, tutorialValues);
    scene.CreateGameObject("Rhythm Manager")->AddComponent<RhythmManager>();
    auto* startScreen = scene.CreateGameObject("Start Screen")->AddComponent<StartScreen>();

    auto* tutorial = scene.CreateGameObject("Tutorial")->AddComponent<Tutorial>();
    tutorial->startScreen = startScreen;
    tutorial->tutorialPlayer = player;
    tutorial->batteryLargeScale = tutorialValues.batteryLargeScale;
    tutorial->batteryLargeAnchoredPosition = tutorialValues.batteryLargeAnchoredPosition;
    tutorial->batteryTutorialCoins = BuildBatteryCoins(*rig, tutorialValues);
    BuildInstructions(scene, *tutorial, tutorialValues);
    // Hero and tutorial refer to each other, so this link back waits until both exist.
    player->tutorial = tutorial;
    if (AutoPlay::enabled) scene.CreateGameObject("Tutorial AutoPlay")->AddComponent<TutorialAutoPlay>();
    return tutorial;
}

void RegisterTutorialScenes() {
    TutorialBlocker::Register();
    InstallPointerHooks();
    SceneManager::RegisterScene("Tutorial", [](Scene& scene) {
        // The result serves as a success flag here; the scene keeps the objects.
        if (BuildTutorialScene(scene, Application::assetsPath())) return;
        // The loading manager is preferred, and the engine's plain scene load is the way on when
        // no manager exists.
        if (LoadingManager::instance)
            LoadingManager::instance->LoadScene("Main", true, false);
        else if (Engine* engine = Engine::current())
            engine->scenes().LoadScene("Main");
    });
}

}  // namespace zk
