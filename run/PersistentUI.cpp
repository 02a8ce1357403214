/*
 * Builds the head-up display in code from the "hud" layout and keeps it current while scenes
 * change around it. Awake makes the element tree and subscribes to scene, level and language
 * events; Start and OnEnable then connect the wallet and start the battery loop. From there the
 * event handlers rewrite texts, fill amounts and visibility, and loading "Main" sets the run's
 * score back to zero. The gauge is drawn from `batteryFill` and `forcedBatteryLevel`, and a forced
 * charge makes the periodic refresh stand aside. A duplicate that fails to register builds nothing
 * and subscribes to nothing.
 */
#include "run/PersistentUI.h"

#include "customisation/BatteryEmblem.h"
#include "customisation/CharacterLooks.h"
#include "customisation/ColorManager.h"
#include "economy/CoinCollectionAnimation.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "economy/RewardLabels.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/PrizeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Tween.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiParticles.h"
#include "run/BatteryLevel.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/LanguageController.h"
#include "shell/LanguageText.h"

#include <string>

namespace zk {

namespace {

/// A one-line text at the layout's rectangle `entry`, its font size the number `entry` + "Font".
/// A dark emblem of `shape` filling `place` on `parent`; hidden until the colour-blind mode shows it.
Image* MakeEmblem(GameObject& parent, EmblemShape shape, const Layout& layout, std::string_view place) {
    Image* emblem = Ui::CreateImage(parent, "Emblem", BatteryEmblem::INK, layout.Rect(place).size);
    emblem->sprite = BatteryEmblem::Icon(shape);
    emblem->raycastTarget = false;
    layout.Place(RectOf(emblem->gameObject()), place);
    emblem->gameObject().SetActive(false);
    return emblem;
}

// An entry such as `coinCount` therefore needs a partner `coinCountFont` in the layout. Wrapping
// is off, so a number that outgrows its rectangle stays on one line.
Text* MakeText(GameObject& parent, const char* name, const std::string& text, const Layout& layout, std::string_view entry,
               TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = Ui::CreateText(parent, name, text, layout.FontSize(std::string(entry) + "Font"), layout.Rect(entry).size);
    layout.Place(RectOf(t->gameObject()), entry);
    t->alignment = align;
    t->wrap = false;
    return t;
}

// Puts the translated word before the number, as in "Level 7". Without a LevelManager the number
// is 1, so the caption can be built before the managers exist.
std::string LevelCaption() {
    const std::string label = RewardLabels::CurrentOr(
        LanguageController::instance ? LanguageController::instance->levelLabel : "level", "Level");
    return label + " " + std::to_string(LevelManager::instance ? LevelManager::instance->GetCurrentLevel() : 1);
}

/// Points just earned, with the experience word of the player's language: "+12 XP".
std::string ExpScoreText(int points) { return "+" + std::to_string(points) + " " + RewardLabels::CurrentOr("experience", "XP"); }

}  // namespace

void PersistentUI::Awake() {
    // Only the registered instance goes on. Start, OnEnable and OnDestroy repeat the test through
    // `instance`, because a duplicate has none of the elements or listeners they work with.
    if (!RegisterInstance()) return;
    // Any value outside [0, 1] means that no charge is forced, so 1000 starts the gauge on the
    // real battery.
    forcedBatteryLevel = 1000.0f;
    // The elements have to exist before the subscriptions below, whose handlers write to them.
    Build();
    if (Engine* engine = Engine::current()) {
        // Every subscription carries `this` as its owner, which is how OnDestroy takes them off
        // again. A listener left behind would call into a destroyed display.
        sceneListener_ = engine->scenes().OnSceneLoaded.Add([this](Scene& s, LoadSceneMode m) { OnSceneLoaded(s, m); }, this);
        listening_ = true;
    }
    // The panel shows the run's score, which after a continue is more than the life's points awarded.
    LevelManager::OnExpAwardStarted.Add(
        [this](int) {
            // The panel is first put at its hidden end without animation, so the slide that
            // follows starts from the left even if the panel was still out from an earlier award.
            HideExpScore(true);
            ShowExpScore(score);
            SetExpPercentageShown(true);
            ShowHighScore();
            // LevelUpAnimation leaves its bar active but fully transparent, so the bar is switched
            // off before a new award begins.
            if (levelledUpBar) levelledUpBar->gameObject().SetActive(false);
        },
        this);
    LevelManager::OnExpChanged.Add([this] { UpdateExpBar(); }, this);
    LevelManager::OnLevelledUp.Add([this](int) { LevelUpAnimation(); }, this);
    LevelManager::OnExpParticlePlaying.Add(
        [this](bool on) {
            // The dot stays visible at 60 % opacity while no experience is flowing and turns fully
            // opaque while the sparks play.
            if (expParticleHead) expParticleHead->color.a = on ? 1.0f : 0.6f;
            if (!expParticle) return;
            if (on)
                expParticle->Play();
            else
                expParticle->Stop(false);
        },
        this);
    LevelManager::OnLevelRewardsReady.Add([this] { PayLevelRewards(); }, this);
    // The level caption and the points panel are assembled here, so they follow a language change themselves.
    LanguageController::LanguageChange.Add(
        [this] {
            if (levelText) levelText->SetText(LevelCaption());
            // The points are kept in `shownExpPoints_` because the label holds only finished text;
            // the new language needs the number to build it again.
            if (expScore) expScore->SetText(ExpScoreText(shownExpPoints_));
        },
        this);
}

void PersistentUI::Start() {
    if (instance != this) return;
    // Applies the rules of the scene that is already active; from then on OnSceneLoaded does it at
    // each load.
    if (Engine* engine = Engine::current()) ShowForScene(engine->scenes().activeSceneName());
    // ColorManager gets the gauge's fill image, which exists since Build ran in Awake.
    if (ColorManager::instance) ColorManager::instance->batteryFill = batteryFillImage;
    WireCounters();
    UpdateExpBar();
    ShowGameScore();
}

void PersistentUI::OnEnable() {
    if (instance != this) return;
    // Stopping the old loop first keeps a single battery check running, however often the display
    // is disabled and enabled.
    StopCoroutine(periodicBatteryCheck);
    periodicBatteryCheck = StartCoroutine(PeriodicBatteryCheck());
}

void PersistentUI::OnDestroy() {
    score = 0;
    // A duplicate stops here, since ClearCounters below would otherwise unhook the counters of the
    // display that is really in use.
    if (instance != this) return;
    if (listening_)
        if (Engine* engine = Engine::current()) engine->scenes().OnSceneLoaded.RemoveOwner(this);
    LevelManager::OnExpAwardStarted.RemoveOwner(this);
    LevelManager::OnExpChanged.RemoveOwner(this);
    LevelManager::OnLevelledUp.RemoveOwner(this);
    LevelManager::OnExpParticlePlaying.RemoveOwner(this);
    LevelManager::OnLevelRewardsReady.RemoveOwner(this);
    LanguageController::LanguageChange.RemoveOwner(this);
    // The wallet's callbacks hold plain pointers to this display's texts, so they must go before
    // the texts do.
    if (CurrencyManager::instance && countersWired_) CurrencyManager::instance->ClearCounters();
}

void PersistentUI::Update() {
    // The colour-blind mode is polled each frame, so switching it shows on the display without an
    // event.
    ShowEmblems();
    // The wallet may be made after the display (a run started straight in "Main").
    if (!countersWired_ && CurrencyManager::instance) WireCounters();
}

// Creates the whole tree once, parents before children, and stores the pointers that the other
// methods use. Sizes, positions and most colours come from the layout. The elements that only
// display something have `raycastTarget` off, so they do not catch touches meant for what lies
// below.
void PersistentUI::Build() {
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    canvas = root.AddComponent<Canvas>();
    canvas->sortingOrder = 10;
    const Layout layout = Layout::Load("hud");
    const Color pillColour = layout.Colour("pill");
    const Color highlight = layout.Colour("highlight");

    GameObject* safe = Ui::CreateElement(root, "Safe Area");
    RectOf(*safe).Stretch();
    RectOf(*safe).FitToSafeArea();
    topBar = Ui::CreateElement(*safe, "Top Bar");
    // The anchors span the parent's top edge, so a width delta of 0 means full width and only the
    // height comes from the layout.
    RectOf(*topBar).SetAnchors({0, 1}, {1, 1});
    RectOf(*topBar).SetPivot({0.5f, 1});
    RectOf(*topBar).SetSizeDelta({0, layout.Number("topBarHeight")});
    RectOf(*topBar).SetAnchoredPosition({0, 0});

    // Centred on the screen, so wider windows keep the display together. Four coin counters across the top: a pill with the coin's
    // colour and its number.
    const Color coinColors[4] = {ColorManager::highBatteryColor, ColorManager::middleBatteryColor, ColorManager::lowBatteryColor,
                                 layout.Colour("universalCoin")};
    const char* names[4] = {"Green Coins", "Yellow Coins", "Red Coins", "Universal Coins"};
    Text* counters[4]{};
    const float pillSpacing = layout.Number("coinPillSpacing");
    for (int i = 0; i < 4; ++i) {
        LayoutRect pillRect = layout.Rect("coinPill");
        // Each pill is the layout's one rectangle moved right by a multiple of the spacing: with a
        // spacing of 100 the four are shifted by 0, 100, 200 and 300.
        pillRect.position.x += pillSpacing * static_cast<float>(i);
        Image* pill = Ui::CreateImage(*topBar, names[i], pillColour, pillRect.size);
        pill->cornerRadius = layout.Number("coinPillRadius");
        pill->raycastTarget = false;
        pillRect.ApplyTo(RectOf(pill->gameObject()));
        Image* coin = Ui::CreateImage(pill->gameObject(), "Coin", coinColors[i], layout.Rect("coinIcon").size);
        coin->cornerRadius = layout.Number("coinIconRadius");
        coin->raycastTarget = false;
        layout.Place(RectOf(coin->gameObject()), "coinIcon");
        // The index doubles as a BatteryState here, so the first three coins must stand in the
        // order of that enum. The universal coin belongs to no battery state and gets no emblem.
        if (i < 3) {
            const auto shape = BatteryEmblem::ShapeOf(static_cast<BatteryState>(i));
            coinEmblems_[i] = MakeEmblem(coin->gameObject(), shape, layout, "coinEmblem");
        }
        counters[i] = MakeText(pill->gameObject(), "Count", "0", layout, "coinCount", TextAnchor::MiddleRight);
    }
    greenCurrency = counters[0];
    yellowCurrency = counters[1];
    redCurrency = counters[2];
    universalCurrency = counters[3];

    // Battery gauge and level meter sit under the strip where the menu draws the title.
    batteryParent = Ui::CreateElement(*topBar, "Battery");
    layout.Place(RectOf(*batteryParent), "battery");
    const Color frameColour = layout.Colour("batteryFrame");
    Image* frame = Ui::CreatePanel(*batteryParent, "Frame", frameColour, layout.Number("batteryFrameRadius"));
    frame->raycastTarget = false;
    Image* inner = Ui::CreatePanel(frame->gameObject(), "Inner", layout.Colour("batteryInner"), layout.Number("batteryInnerRadius"));
    inner->raycastTarget = false;
    layout.Place(RectOf(inner->gameObject()), "batteryInner");
    batteryFillImage = Ui::CreatePanel(inner->gameObject(), "Fill", ColorManager::highBatteryColor,
                                       layout.Number("batteryFillRadius"));
    batteryFillImage->raycastTarget = false;
    layout.Place(RectOf(batteryFillImage->gameObject()), "batteryFill");
    // A filled image shows only a share of itself, so ApplyBatteryLook changes `fillAmount` and
    // never resizes the element.
    batteryFillImage->type = Image::Type::Filled;
    batteryFillImage->fillMethod = Image::FillMethod::Horizontal;
    batteryFillImage->fillOrigin = 0;
    // A disc of the state's colour at the charged end, so the emblem stays on colour however low the charge.
    batteryBadge_ = Ui::CreateImage(inner->gameObject(), "Emblem Badge", ColorManager::highBatteryColor,
                                    layout.Rect("batteryBadge").size);
    // A corner radius of half the width turns the square into a disc, provided the layout keeps
    // the badge as wide as it is high.
    batteryBadge_->cornerRadius = layout.Rect("batteryBadge").size.x * 0.5f;
    batteryBadge_->raycastTarget = false;
    layout.Place(RectOf(batteryBadge_->gameObject()), "batteryBadge");
    batteryEmblem_ = MakeEmblem(batteryBadge_->gameObject(), EmblemShape::Bolt, layout, "batteryEmblem");
    // MakeEmblem returns a hidden emblem. This one is switched on for good, because ShowEmblems
    // shows and hides the badge around it.
    batteryEmblem_->gameObject().SetActive(true);
    batteryBadge_->gameObject().SetActive(false);
    Image* nub = Ui::CreateImage(*batteryParent, "Nub", frameColour, layout.Rect("batteryNub").size);
    nub->raycastTarget = false;
    layout.Place(RectOf(nub->gameObject()), "batteryNub");

    // Level caption and meter with its experience particle.
    levelText = MakeText(*topBar, "Level Text", "Level 1", layout, "levelText", TextAnchor::MiddleLeft);
    Image* meterBack = Ui::CreateImage(*topBar, "Level Meter Back", pillColour, layout.Rect("levelMeterBack").size);
    meterBack->cornerRadius = layout.Number("levelMeterBackRadius");
    meterBack->raycastTarget = false;
    layout.Place(RectOf(meterBack->gameObject()), "levelMeterBack");
    // ShowForScene switches these three together; the meter, the particle and the path points
    // follow as children of the meter's back.
    levelRow_ = {batteryParent, &levelText->gameObject(), &meterBack->gameObject()};
    levelMeter = Ui::CreatePanel(meterBack->gameObject(), "Level Meter", highlight, layout.Number("levelMeterRadius"));
    levelMeter->raycastTarget = false;
    layout.Place(RectOf(levelMeter->gameObject()), "levelMeter");
    levelMeter->type = Image::Type::Filled;
    levelMeter->fillMethod = Image::FillMethod::Horizontal;
    levelMeter->fillAmount = 0;
    // The bar lies over the meter and stays hidden until LevelUpAnimation flashes it.
    levelledUpBar = Ui::CreatePanel(meterBack->gameObject(), "Levelled Up", layout.Colour("levelledUp"),
                                    layout.Number("levelledUpRadius"));
    levelledUpBar->raycastTarget = false;
    levelledUpBar->gameObject().SetActive(false);
    const Vec2 pathStart = layout.Point("expPathStart");
    const Vec2 pathEnd = layout.Point("expPathEnd");
    const float pathLength = pathEnd.x - pathStart.x;
    // The path runs level, climbs or drops between the two bends, then runs level again at the
    // end's height. With x from -100 to 100 the length is 200, so the bends lie at -100 + 200 *
    // 0.37 = -26 and -100 + 200 * 0.45 = -10.
    const Vec2 pathPoints[4] = {pathStart,
                                {pathStart.x + pathLength * expPathBendOne, pathStart.y},
                                {pathStart.x + pathLength * expPathBendTwo, pathEnd.y},
                                pathEnd};
    for (int i = 0; i < 4; ++i) {
        // The points are children of the meter's back, as the particle head is, so their local
        // positions can be given to the head without conversion.
        GameObject* p = Ui::CreateElement(meterBack->gameObject(), "Exp Path " + std::to_string(i));
        RectOf(*p).SetSizeDelta(layout.Point("expPathPointSize"));
        RectOf(*p).SetAnchoredPosition(pathPoints[i]);
        expParticlePath[i] = &RectOf(*p);
    }
    expParticleHead = Ui::CreateImage(meterBack->gameObject(), "Exp Particle", layout.Colour("expParticle"),
                                      layout.Point("expParticleSize"));
    expParticleHead->cornerRadius = layout.Number("expParticleRadius");
    expParticleHead->raycastTarget = false;
    GameObject* sparks = Ui::CreateElement(expParticleHead->gameObject(), "Exp Sparks");
    // The sparks fly from the head's centre; their element is the head's own rectangle, not a default box around it.
    RectOf(*sparks).Stretch();
    // The sparks are children of the head, so moving the head in UpdateExpBar moves the place they
    // come from.
    expParticle = &CharacterLooks::Shared().BuildParticles("Particles/expSparks", *sparks, true);
    sparks->AddComponent<UiParticles>();
    expPercentage = MakeText(*topBar, "Exp Percentage", "0/50", layout, "expPercentage");
    expPercentage->gameObject().SetActive(false);

    // Score (or the best in the menu).
    bestText = MakeText(*topBar, "Best Text", "BEST", layout, "bestText");
    bestText->color = highlight;
    bestText->gameObject().AddComponent<LanguageText>("best");
    scoreText = MakeText(*topBar, "Score Text", "0", layout, "scoreText");

    // The panel of points just turned into experience slides in from the left.
    Image* expPanel = Ui::CreateImage(*topBar, "Exp Score Panel", pillColour, layout.Rect("expScoreHidden").size);
    expPanel->cornerRadius = layout.Number("expScoreRadius");
    expPanel->raycastTarget = false;
    expScore = MakeText(expPanel->gameObject(), "Exp Score", ExpScoreText(0), layout, "expScore");
    expScore->color = highlight;
    // The movement slides the panel between two layout rectangles in 0.3 s. ShowExpScore and
    // HideExpScore only choose the end.
    expScorePanel = AnimatedUIMovement::Between(*topBar, expPanel->gameObject(), layout.Rect("expScoreShown"),
                                                layout.Rect("expScoreHidden"), {.time = 0.3f});

    // The flights hang on the root, not on the top bar, and their element covers the whole canvas,
    // since coins can start anywhere on the screen.
    GameObject* flights = Ui::CreateElement(root, "Coin Flights");
    RectOf(*flights).Stretch();
    coinAnimation = flights->AddComponent<CoinCollectionAnimation>();
    // The flying coins head for the number texts, so each target must be the counter of the same
    // colour.
    coinAnimation->greenCoinsTarget = &RectOf(greenCurrency->gameObject());
    coinAnimation->yellowCoinsTarget = &RectOf(yellowCurrency->gameObject());
    coinAnimation->redCoinsTarget = &RectOf(redCurrency->gameObject());
    coinAnimation->universalCoinsTarget = &RectOf(universalCurrency->gameObject());
    coinAnimation->greenColor = ColorManager::highBatteryColor;
    coinAnimation->yellowColor = ColorManager::middleBatteryColor;
    coinAnimation->redColor = ColorManager::lowBatteryColor;
    // Draws the gauge once from the default fill, so it has a valid colour before the battery is
    // first read.
    ApplyBatteryLook();
}

// Gives the wallet one callback for each coin text. It does nothing while there is no wallet, and
// Start, Update and OnSceneLoaded call it until `countersWired_` is set.
void PersistentUI::WireCounters() {
    CurrencyManager* wallet = CurrencyManager::instance;
    if (!wallet) return;
    std::array<CurrencyManager::CoinCounter, 4> counters;
    Text* texts[4] = {greenCurrency, yellowCurrency, redCurrency, universalCurrency};
    for (int i = 0; i < 4; ++i) {
        // The wallet receives a Ref to the text's object along with the callback, whose captured
        // `t` is a plain pointer and cannot tell by itself that the text is gone.
        counters[i].text = Ref<GameObject>(&texts[i]->gameObject());
        Text* t = texts[i];
        counters[i].setText = [t](const std::string& value) { t->SetText(value); };
    }
    wallet->SetCounters(std::move(counters));
    countersWired_ = true;
    // The refresh comes after SetCounters, because it needs the counters in place to write to
    // them.
    wallet->setCurrencyUI();
}

// `shownScore` changes together with the text in this method, ShowGameScore and ShowHighScore, so
// code can read the displayed number without parsing the label.
void PersistentUI::ChangeScore(int _score) {
    score = _score;
    shownScore = _score;
    if (scoreText) scoreText->SetText(std::to_string(_score));
}

void PersistentUI::ShowGameScore() {
    shownScore = score;
    if (scoreText) scoreText->SetText(std::to_string(score));
    if (bestText) bestText->gameObject().SetActive(false);
}

// With a saved best of 120, a score of 150 raises the save to 150 and shows 150, while a score of
// 90 leaves the save alone and shows 120. Without save data the current score stands in as the
// best. Only the data in memory changes here.
void PersistentUI::ShowHighScore() {
    int best = score;
    if (SaveManager::instance && SaveManager::instance->saveData) {
        SaveData& save = *SaveManager::instance->saveData;
        if (save.player_highScore < score) save.player_highScore = score;
        best = save.player_highScore;
    }
    shownScore = best;
    if (scoreText) scoreText->SetText(std::to_string(best));
    if (bestText) bestText->gameObject().SetActive(true);
}

// Splits the fill at the two bends and interpolates inside each piece. A fill of 0.41 gives t =
// 0.04 / 0.08 = 0.5, halfway along the slope. The outer pieces use only p0's and p2's height, so
// the path must be level there, as Build lays it out.
Vec2 PersistentUI::ExpParticlePosition(float f, const std::array<Vec2, 4>& p) {
    if (f < expPathBendOne) return {p[0].x + (p[1].x - p[0].x) * f / expPathBendOne, p[0].y};
    if (f < expPathBendTwo) {
        const float t = (f - expPathBendOne) / (expPathBendTwo - expPathBendOne);
        return {p[1].x + (p[2].x - p[1].x) * t, p[1].y + (p[2].y - p[1].y) * t};
    }
    return {p[2].x + (p[3].x - p[2].x) * (f - expPathBendTwo) / (1.0f - expPathBendTwo), p[2].y};
}

// Draws the caption, the meter, the "20/50" text and the particle from one pair of numbers, so
// they cannot disagree. At 20 of 50 the fill is 0.4, which puts the particle (0.4 - 0.37) / 0.08 =
// 0.375 along the slope.
void PersistentUI::UpdateExpBar() {
    const LevelManager* levels = LevelManager::instance;
    const int inLevel = levels ? levels->GetCurrentExpInLevel() : 0;
    const int needed = levels ? levels->GetExpNeededForCurrentLevel() : 50;
    // A level that needs no experience gives an empty meter in place of a division by zero. The
    // casts matter too, since dividing the integers would give 0 for every unfinished level.
    const float f = needed > 0 ? static_cast<float>(inLevel) / static_cast<float>(needed) : 0.0f;
    if (levelText) levelText->SetText(LevelCaption());
    if (levelMeter) levelMeter->fillAmount = f;
    if (expPercentage) expPercentage->SetText(std::to_string(inLevel) + "/" + std::to_string(needed));
    if (!expParticleHead) return;
    std::array<Vec2, 4> path{};
    for (int i = 0; i < 4; ++i) {
        // The position needs all four points; if one is missing the particle stays where it is.
        if (!expParticlePath[i]) return;
        const Vec3 local = expParticlePath[i]->transform().localPosition();
        path[i] = {local.x, local.y};
    }
    const Vec2 at = ExpParticlePosition(f, path);
    expParticleHead->transform().SetLocalPosition(Vec3(at.x, at.y, 0));
}

void PersistentUI::LevelUpAnimation() {
    if (!levelledUpBar) return;
    GameObject& flash = levelledUpBar->gameObject();
    // A second level-up within half a second would leave two sets of tweens on the bar. Cancelling
    // first and then resetting opacity, rotation and scale makes each flash start from the same
    // state.
    Tween::Cancel(flash);
    flash.SetActive(true);
    levelledUpBar->color.a = 1.0f;
    flash.transform().SetLocalEulerAngles(Vec3(0));
    flash.transform().SetLocalScale(Vec3(1));
    Tween::Scale(flash, Vec3(2, 2, 1), 0.5f);
    Tween::RotateAround(flash, Vec3(0, 0, 1), static_cast<float>(Random::Range(-15, 15)), 0.5f);
    // The fade is tied to the bar's object, so the Cancel above stops it together with the scaling
    // and the turn.
    Tween::Value(&flash, 1.0f, 0.0f, 0.5f, [this](float a) { levelledUpBar->color.a = a; });
}

void PersistentUI::CheatButton() {
    CurrencyManager* wallet = CurrencyManager::instance;
    if (!wallet) return;
    // The balance is tested before this press adds its coins, and exactly 600 is not yet enough.
    if (wallet->Currency.universal() > 600 && UnlocksManager::instance) UnlocksManager::instance->UnlockAll();
    wallet->AddCurrency(Currency(100, 100, 100, 100), true, true);
}

void PersistentUI::ShowExpScore(int points) {
    shownExpPoints_ = points;
    if (expScore) expScore->SetText(ExpScoreText(points));
    if (expScorePanel) expScorePanel->Show(false);
}

void PersistentUI::HideExpScore(bool instant) {
    if (expScorePanel) expScorePanel->Hide(instant);
}

void PersistentUI::SetExpPercentageShown(bool shown) {
    if (expPercentage) expPercentage->gameObject().SetActive(shown);
}

// Clears what an experience award left on screen, then applies the rules of the new scene. Scenes
// not named here keep the score text as it was, and only "Main" switches it back on after
// "Pinball" or "CharacterSelect" hid it.
void PersistentUI::OnSceneLoaded(Scene& scene, LoadSceneMode) {
    HideExpScore(true);
    SetExpPercentageShown(false);
    ShowGameScore();
    const std::string& name = scene.name();
    ShowForScene(name);
    if (name == "Main") {
        if (scoreText) scoreText->gameObject().SetActive(true);
        // The score must be zero before ShowGameScore, which copies it into the text; the call
        // further up still showed the previous run's score.
        score = 0;
        ShowGameScore();
    } else if (name == "Pinball" || name == "CharacterSelect") {
        if (bestText) bestText->gameObject().SetActive(false);
        if (scoreText) scoreText->gameObject().SetActive(false);
    }
    if (!countersWired_) WireCounters();
}

void PersistentUI::ShowForScene(const std::string& sceneName) {
    // The boot makes the display with the other managers; the boot scenes show only the splash.
    const bool boot = sceneName == "SaveOnly" || sceneName == "InitialLoad" || sceneName == "QuillorySplash";
    // Only the canvas is switched off. The object stays active, so Update and the battery loop go
    // on during the boot scenes.
    if (canvas) canvas->SetEnabled(!boot);
    // The pinball table's prize bumpers stand where the level row runs; that screen keeps only the coins.
    const bool pinball = sceneName == "Pinball";
    for (GameObject* part : levelRow_)
        if (part->activeSelf() == pinball) part->SetActive(!pinball);
}

// Adds up the coins of all pending levels and pays them as one sum, so two levels gained at once
// cause a single flight. With a PrizeManager in the scene the list is left untouched for it.
void PersistentUI::PayLevelRewards() {
    LevelManager* levels = LevelManager::instance;
    // The scene's prize panel hands the level coins out; without one they fly from the level meter into the wallet.
    if (!levels || levels->pendingLevelRewards.empty() || PrizeManager::instance) return;
    Currency reward;
    for (const LevelReward& level : levels->pendingLevelRewards)
        if (level.reward) reward = reward + Currency().SetToState(level.reward->color, level.reward->amount);
    // The list is emptied before paying, so a repeated event finds nothing left and cannot pay
    // twice.
    levels->pendingLevelRewards.clear();
    if (coinAnimation && levelMeter) {
        const Vec3 from = levelMeter->transform().position();
        coinAnimation->PlayMany(reward, Vec2(from.x, from.y));
    } else if (CurrencyManager::instance) {
        // Without the animation the coins go straight into the wallet, so the reward is not lost.
        CurrencyManager::instance->AddCurrency(reward, true, true);
    }
}

// The limits count as forced, so 0 and 1 are usable test charges.
float PersistentUI::GetBatteryLevel() const { return Forced() ? forcedBatteryLevel : BatteryLevel::GetBatteryLevel(); }

BatteryState PersistentUI::GetBatteryState() const { return BatteryLevel::GetBatteryState(GetBatteryLevel()); }

// Runs every frame, so it switches an object only when its state differs from the mode. With the
// mode off it leaves early, and the badge's sprite and colour are brought up to date on the first
// frame after it is turned on.
void PersistentUI::ShowEmblems() {
    const bool on = BatteryEmblem::IsOn();
    for (Image* emblem : coinEmblems_)
        if (emblem && emblem->gameObject().activeSelf() != on) emblem->gameObject().SetActive(on);
    if (!batteryBadge_ || !batteryEmblem_) return;
    if (batteryBadge_->gameObject().activeSelf() != on) batteryBadge_->gameObject().SetActive(on);
    if (!on) return;
    // Uses the charge the gauge is showing, not a fresh reading, so emblem and fill agree between
    // two battery checks.
    const float level = Forced() ? forcedBatteryLevel : batteryFill;
    batteryEmblem_->sprite = BatteryEmblem::Icon(BatteryEmblem::ShapeOf(BatteryLevel::GetBatteryState(level)));
    // The badge copies the fill's colour, so the colour has to be set first; ApplyBatteryLook
    // calls this method last for that reason.
    if (batteryFillImage) batteryBadge_->color = batteryFillImage->color;
}

// Redraws the gauge from the stored values without reading the battery. If no ColorManager exists,
// the same choice is made from its static colours: low for red, middle for yellow, high for the
// rest.
void PersistentUI::ApplyBatteryLook() {
    if (!batteryFillImage) return;
    batteryFillImage->fillAmount = batteryFill;
    const float level = Forced() ? forcedBatteryLevel : batteryFill;
    batteryFillImage->color = ColorManager::instance ? ColorManager::instance->GetBatteryColor(level) : [level] {
        const BatteryState s = BatteryLevel::GetBatteryState(level);
        return s == BatteryState::Red      ? ColorManager::lowBatteryColor
               : s == BatteryState::Yellow ? ColorManager::middleBatteryColor
                                           : ColorManager::highBatteryColor;
    }();
    ShowEmblems();
}

void PersistentUI::SetBatteryLevel(float _amount) {
    batteryFill = _amount;
    if (ColorManager::instance) ColorManager::instance->ChangeBatteryColors(_amount);
    ApplyBatteryLook();
}

// Forcing 0.15 stores it both as the forced level and as the fill, so length, colour and emblem
// change at once, and PeriodicBatteryCheck stops overwriting them.
void PersistentUI::BatteryLevelCheat(float _value) {
    forcedBatteryLevel = _value;
    batteryFill = _value;
    if (ColorManager::instance) ColorManager::instance->ChangeBatteryColors(forcedBatteryLevel);
    ApplyBatteryLook();
}

Routine PersistentUI::PeriodicBatteryCheck() {
    // One routine that loops: a fresh routine every 20 s would cost a heap frame each time.
    while (true) {
        // The test is made on every pass, so the loop keeps running while a charge is forced and
        // returns to the real battery within about 20 s of its release.
        if (!Forced()) SetBatteryLevel(BatteryLevel::GetBatteryLevel());
        co_await WaitForSeconds(20.0f);
    }
}

}  // namespace zk
