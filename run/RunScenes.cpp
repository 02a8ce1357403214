/*
 * Builds the scene "Main" and ties the run to the rest of the game. BuildRunScene reads the tuning
 * values and obstacle sheets first and stops if either reports a problem; only then does it make
 * the shared managers, camera rig, lane, hero, backdrop and screens, in an order where later parts
 * use earlier ones. RegisterRunScenes registers that builder, the makers of long-lived managers,
 * and callbacks through which other modules reach the run. Those callbacks look up singletons when
 * called, not when installed, so they can be set before any scene exists and survive the run's
 * objects being replaced.
 */
#include "run/RunScenes.h"

#include "customisation/CharacterLooks.h"
#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorManager.h"
#include "customisation/CurrentCharacterModel.h"
#include "customisation/IconMaker.h"
#include "customisation/OffsetScrollOnBeat.h"
#include "customisation/PlayerAnimation.h"
#include "economy/RewardLabels.h"
#include "pinball/PrizeManager.h"
#include "pinball/PrizePanel.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "run/AutoPlay.h"
#include "run/BatteryLevel.h"
#include "run/BlockRegistry.h"
#include "run/CameraMovement.h"
#include "run/FriendRewardManager.h"
#include "run/GameOverScreen.h"
#include "run/HeroModel.h"
#include "run/LeaderboardUI.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"
#include "run/PersistentUI.h"
#include "run/Player.h"
#include "run/RhythmManager.h"
#include "run/RunReplay.h"
#include "run/RunSceneValues.h"
#include "run/SheetLoader.h"
#include "run/StartScreen.h"
#include "services/Sharing.h"
#include "services/SharingHooks.h"
#include "shell/BootInstances.h"
#include "shell/LanguageController.h"
#include "shell/LoadingManager.h"
#include "shell/PopupManager.h"
#include "shell/SettingsScreen.h"
#include "shell/SettingsUI.h"
#include "store/BundleBannerUI.h"
#include "store/BundleUI.h"
#include "wheel/BonusManager.h"

namespace zk {

namespace {

/// Layer of the hero's hierarchy during a boost: it meets nothing.
constexpr int BOOST_LAYER = 13;

/// The colours with the run's palettes and fog, following the HUD's battery gauge.
void MakeRunColors(Scene& scene, const RunSceneValues& values) {
    // An existing manager is kept with the palettes and fog it already has; `values` is then
    // ignored.
    if (ColorManager::instance) return;
    auto* colors = scene.CreateGameObject("ColorManager")->AddComponent<ColorManager>();
    colors->colorPalettes = values.palettes;
    colors->gameFog = values.gameFog;
    // Asks for the HUD at each call, because it may be made after the colours. Until then the
    // battery reads as full, 1.0.
    colors->batteryLevelSource = [] { return PersistentUI::instance ? PersistentUI::instance->GetBatteryLevel() : 1.0f; };
    // Claimed last, once the palettes, fog and battery source are in place.
    colors->ClaimInstance();
}

// Makes the hero with its effects already attached, and leaves pointers to them on Player so the
// run can use them without building anything. BuildHeroBody has to come before the other steps,
// since player->playerCharacter is used right after it.
GameObject* BuildHero(Scene& scene, const RunSceneValues& values) {
    GameObject* hero = scene.CreateGameObject("Player");
    auto* player = hero->AddComponent<Player>();
    BuildHeroBody(*hero, *player, values);
    player->continueNumberLimit = values.continueNumberLimit;
    player->sharing = hero->AddComponent<Sharing>();
    // Scales the look to the collision size: a heroRadius equal to LOOK_RADIUS gives 1, and one
    // twice as large gives 2.
    player->playerCharacter->AddComponent<CurrentCharacterModel>()->scale = values.heroRadius / CurrentCharacterModel::LOOK_RADIUS;

    // The aura has a body of its own so its overlaps reach the coins, not the hero.
    GameObject* aura = hero->AddChild("Magnet Aura");
    aura->SetTag("Magnet");
    aura->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* auraCollider = aura->AddComponent<SphereCollider>();
    auraCollider->SetRadius(values.magnetRadius);
    // A trigger reports overlaps without pushing, so the wide aura does not shove what it touches.
    auraCollider->SetIsTrigger(true);
    BuildMagnetAuraModel(*aura, values.magnetRadius);
    CharacterLooks::Shared().BuildParticles("Particles/magnetAura", *aura->AddChild("Aura Particles"), true);
    // Built in full but left inactive, as is the shield bubble below; the player's pointer is the
    // handle for showing it.
    aura->SetActive(false);
    player->magnetParticles = aura;

    GameObject* shield = hero->AddChild("Shield Bubble");
    BuildShieldBubbleModel(*shield, values.heroRadius);
    shield->SetActive(false);
    player->shieldParticles = shield;
    GameObject* pop = hero->AddChild("Shield Pop Particles");
    CharacterLooks::Shared().BuildParticles("Particles/shieldPop", *pop);
    // This object stays active, unlike the aura and bubble, so the burst would go off as the scene
    // starts if it played on awake. The revive and coin particles below need the same setting.
    pop->GetComponent<ParticleSystem>()->playOnAwake = false;
    player->shieldPopParticles = pop;

    // One burst kept with the hero and played at every revival.
    GameObject* revive = hero->AddChild("Revive Particles");
    CharacterLooks::Shared().BuildParticles("Particles/revive", *revive);
    revive->GetComponent<ParticleSystem>()->playOnAwake = false;
    player->reviveParticles = revive;

    // Coin pickups burst in world space, so one system serves every coin of the run.
    GameObject* coins = hero->AddChild("Coin Particles");
    CharacterLooks::Shared().BuildParticles("Particles/coinCollect", *coins);
    coins->GetComponent<ParticleSystem>()->playOnAwake = false;
    player->coinParticles = coins;
    return hero;
}

}  // namespace

void BuildLiveSheet(GameObject& root) {
    auto* sheet = root.AddComponent<ObstacleSheet>();
    sheet->live = true;
    // Sized to the number of categories so that a category is its own index. One without a
    // registered kind leaves its slot empty instead of moving the others.
    sheet->blockPrefabs.resize(BLOCK_CATEGORY_COUNT);
    for (int i = 0; i < BLOCK_CATEGORY_COUNT; ++i)
        if (const BlockKind* kind = BlockRegistry::ForCategory(i)) sheet->blockPrefabs[static_cast<size_t>(i)] = kind->prefab;
}

void EnsureRunManagers(Scene& scene, const RunSceneValues& values) {
    // The colours come before the boot makers: the "ColorManager" maker then finds an instance and
    // returns, rather than reading scene.json a second time.
    MakeRunColors(scene, values);
    BootInstances::Ensure(scene);
    // Switches off all 32 layers, the hero's own included, for both the boosting and the shielded
    // layer. Repeating this for a later scene sets the same pairs again.
    for (int layer = 0; layer < 32; ++layer) {
        Physics::IgnoreLayerCollision(BOOST_LAYER, layer);
        Physics::IgnoreLayerCollision(Player::SHIELDED_LAYER, layer);
    }
}

// Loading comes before building, so broken content leaves no half-made run behind. RunReplay may
// be absent, and each use of it is guarded.
bool BuildRunScene(Scene& scene, const std::string& assetsRoot) {
    RunReplay* replay = RunReplay::current();
    // Told before any object of the scene is made.
    if (replay) replay->SceneBuilding();
    std::vector<std::string> errors;
    RunSceneValues values;
    const std::string runDir = JoinPath(assetsRoot, "run");
    // The result is not tested here because `errors` carries it: the sheets are still loaded, and
    // problems from both are logged together.
    RunSceneValues::Load(JoinPath(runDir, "scene.json"), values, errors);

    // Made before the content is known to be good, because the sheets are loaded into its
    // "Templates" child.
    GameObject* managerObject = scene.CreateGameObject("Obstacle Manager");
    GameObject* templates = managerObject->AddChild("Templates");
    auto* manager = managerObject->AddComponent<ObstacleManager>();
    SheetLoader::Load(JoinPath(runDir, "sheets"), *templates, *manager, errors);
    if (!errors.empty()) {
        for (const std::string& e : errors) Log::Error("{}", e);
        Log::Error("The run's content is broken ({} problems); the run will not start.", errors.size());
        RunReport::Set("contentErrors", errors.size());
        // Takes the "Templates" child and whatever sheets were loaded under it along.
        GameObject::Destroy(managerObject);
        return false;
    }
    // Handed over as a function, so the manager can have a live sheet's model built when it needs
    // one.
    manager->obstacleSheetPrefab = BuildLiveSheet;

    // The boot scenes make these; a run started straight in "Main" makes its own.
    EnsureRunManagers(scene, values);

    // The order matters from here: the lane is built on the rig, and the backdrop needs the rig,
    // the lane and the hero's transform.
    GameObject* rig = BuildCameraRig(scene, values);
    GameObject* lane = BuildRunWorld(scene, *rig, values.xBound);
    GameObject* hero = BuildHero(scene, values);
    BuildRunBackdrop(scene, *rig, *lane, hero->transform(), values);
    scene.CreateGameObject("Rhythm Manager")->AddComponent<RhythmManager>();
    scene.CreateGameObject("Game Over Screen")->AddComponent<GameOverScreen>();
    // The lane reaches xBound to either side of its middle, so an xBound of 2.5 gives a width of
    // 5.
    scene.CreateGameObject("Friend Rewards")->AddComponent<FriendRewardManager>()->laneWidth = 2.0f * values.xBound;
    LeaderboardUI::Build(scene);
    scene.CreateGameObject("Bundle Banner")->AddComponent<BundleBannerUI>();
    scene.CreateGameObject("Bundle Popup")->AddComponent<BundleUI>();
    scene.CreateGameObject("Start Screen")->AddComponent<StartScreen>();
    BuildSettingsScreen(scene)->setStartScreen = [] {
        if (StartScreen::instance) StartScreen::instance->SetStartScreen();
    };
    AddPrizeManager(scene);
    // A replay plays what the recording took; the bot would play on top of it.
    if (AutoPlay::enabled && !(replay && replay->playing())) scene.CreateGameObject("AutoPlay")->AddComponent<AutoPlay>();
    // Called whether or not a replay is playing. Its place after the bot's line is part of the
    // rule: moving it would change where the driver stands in the creation order.
    if (replay) replay->AddDriver(scene);
    return true;
}

namespace {
/// The postcards read the run's score, the hero and the battery, and use the shell's overlay and texts.
void InstallSharingHooks() {
    // A score of 0 stands in while there is no HUD, so a postcard can be asked for outside a run.
    SharingHooks::runScore = [] { return PersistentUI::instance ? PersistentUI::instance->score : 0; };
    SharingHooks::characterName = [] {
        const CharacterManager* characters = CharacterManager::instance;
        return characters && characters->currentCharacterObject ? characters->currentCharacterObject->GetEnglishRewardName()
                                                                : std::string();
    };
    // Prefers the HUD's gauge, so the postcard agrees with what the player sees, and asks
    // BatteryLevel directly when there is none.
    SharingHooks::batteryLevel = [] {
        return PersistentUI::instance ? PersistentUI::instance->GetBatteryLevel() : BatteryLevel::GetBatteryLevel();
    };
    SharingHooks::batteryColor = [] {
        return ColorManager::instance ? ColorManager::instance->GetBatteryColor() : ColorManager::highBatteryColor;
    };
    // Gives a null picture when no character is chosen, so the caller has to allow for that.
    SharingHooks::heroPicture = []() -> std::shared_ptr<Texture> {
        const CharacterManager* characters = CharacterManager::instance;
        return characters && characters->currentCharacterObject ? IconMaker::Dressed(*characters->currentCharacterObject) : nullptr;
    };
    // The label key comes from the language controller, or is the literal "shareDescription"
    // before one exists.
    SharingHooks::shareDescription = [] {
        const LanguageController* language = LanguageController::instance;
        return RewardLabels::CurrentOr(language ? language->checkOutMyScoreLabel : "shareDescription", "");
    };
    SharingHooks::miniLoad = [](bool on) {
        if (!LoadingManager::instance) return;
        if (on)
            LoadingManager::instance->StartMiniLoad();
        else
            LoadingManager::instance->StopMiniLoad();
    };
    SharingHooks::playPortalEffect = [] {
        if (CameraMovement::instance) CameraMovement::instance->PlayPortalEffect();
    };
    SharingHooks::hideRunPanels = [] {
        if (!PersistentUI::instance) return;
        PersistentUI::instance->HideExpScore(true);
        PersistentUI::instance->SetExpPercentageShown(false);
    };
}
}  // namespace

// Fills static hooks and registries and builds no objects itself. It has to run before "Main" is
// loaded by name and before BootInstances is asked for the managers registered here.
void RegisterRunScenes() {
    InstallSharingHooks();
    // Reads scene.json itself because the boot may need the colours before "Main" is built.
    // Problems are only warnings here and the manager is still made from the values at hand;
    // BuildRunScene treats problems in the same file as fatal.
    BootInstances::AddMaker("ColorManager", [](Scene& scene) {
        // Checked before loading, so the file is not read when a manager already exists.
        if (ColorManager::instance) return;
        std::vector<std::string> errors;
        RunSceneValues values;
        if (!RunSceneValues::Load(JoinPath(JoinPath(Application::assetsPath(), "run"), "scene.json"), values, errors))
            for (const std::string& e : errors) Log::Warning("Colours: {}", e);
        MakeRunColors(scene, values);
    });
    BootInstances::AddMaker("PersistentUI", [](Scene& scene) { EnsureSingleton<PersistentUI>(scene, "PersistentUI"); });
    BootInstances::AddMaker("BonusManager", [](Scene& scene) { EnsureSingleton<BonusManager>(scene, "BonusManager"); });
    PlayerAnimation::beatTick = &RhythmManager::OnBeatTick;
    // Without a rhythm manager the fallback is 30 / 96 = 0.3125 seconds, so scrolling has a usable
    // beat outside the run.
    OffsetScrollOnBeat::beatSeconds = [] { return RhythmManager::instance ? RhythmManager::instance->timePerBeat : 30.0f / 96.0f; };
    PlayerAnimation::heroIsDead = [] { return Player::instance && Player::instance->gameOver; };
    CharacterRig::screenParticlesParent = []() -> GameObject* {
        return CameraMovement::instance ? CameraMovement::instance->persistentParticleParent : nullptr;
    };
    PrizeManager::playConfetti = [] {
        if (CameraMovement::instance) CameraMovement::instance->PlayConfetti();
    };
    // The chained assignment clears both flags, stopMovement first and then startedMoving.
    PrizeManager::releaseRunInput = [] {
        if (Player::instance) Player::instance->startedMoving = Player::instance->stopMovement = false;
    };
    // Limited to the time before a climb: once gameStarted or gameOver is set, bringing back the
    // start screen would cut across the run or its end.
    PrizeManager::rebuildStartScreen = [] {
        if (StartScreen::instance && Player::instance && !Player::instance->gameStarted && !Player::instance->gameOver)
            StartScreen::instance->SetStartScreen();
    };
    // Passes on whether the hero is shielded at this moment; with no Player that counts as false.
    PrizeManager::playTrack = [](const TrackRewardObject& track) {
        if (RhythmManager::instance)
            RhythmManager::instance->ChangeSong(track, Player::instance && Player::instance->isShielded, true);
    };
    PopupManager::gameStartedCheck = [] { return Player::instance && Player::instance->gameStarted; };
    // The name is bound to a builder that runs when the scene is made, so assetsPath is read then
    // and not at registration. If the content is broken the game asks to quit, since "Main" would
    // otherwise stand without a run.
    SceneManager::RegisterScene("Main", [](Scene& scene) {
        if (!BuildRunScene(scene, Application::assetsPath()))
            if (Engine* engine = Engine::current()) engine->RequestQuit();
    });
}

}  // namespace zk
