/*
 * Builds the menu in front of the climb, chooses what it offers from the tutorial step, and clears
 * it away when a run starts. Awake creates the controls, Start fills them in through
 * SetStartScreen, and Update then follows the rewarded ad and the help window. A tap goes through
 * OnStartGame to StartGame, which drops the shown flag; from then on Update no longer touches the
 * wheel button and further taps do nothing. The managers of the other systems are looked up at the
 * time of use and skipped when absent.
 */
#include "run/StartScreen.h"

#include "customisation/ColorManager.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/CaseHandler.h"
#include "pinball/PinballCaseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "run/BatteryLevel.h"
#include "run/CameraMovement.h"
#include "run/ObstacleManager.h"
#include "run/PersistentUI.h"
#include "run/Player.h"
#include "run/RunReplay.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/SocialManager.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/HelpButton.h"
#include "shell/Highlight.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/OutlineAnimation.h"
#include "shell/PopupManager.h"
#include "shell/SettingsUI.h"
#include "shell/TutorialPointer.h"
#include "store/BundleBannerUI.h"
#include "store/BundleUI.h"
#include "wheel/BonusManager.h"

namespace zk {

namespace {

/// Over the display (10) and the bundle banner, under the bundle, settings and wheel panels, which close the window.
constexpr int HELP_SORTING_ORDER = 20;

// Null both when there is no manager and when it holds no data, so callers test one pointer. The
// data stays owned by the manager.
SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

/// Shows `label` from the language tables when they are loaded (the boot loads them); the English default stays otherwise.
void Localise(Text* text, const char* label) {
    if (text) text->gameObject().AddComponent<LanguageText>(label);
}

// Accepts null and returns null when the button has no "Label" child or that child has no text.
Text* LabelOf(Button* button) {
    GameObject* label = button ? button->gameObject().Find("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

// Without save data the tutorial counts as complete, so the full menu appears instead of a guided
// step.
TutorialStep Step() {
    const SaveData* save = Save();
    return save ? save->tutorialStep : TutorialStep::Complete;
}

}  // namespace

// The hooks let the wheel and the bundle window ask about the run. They look up the player when
// they are called, not here, so it does not matter whether the player exists yet.
void StartScreen::Awake() {
    RegisterInstance();
    BonusManager::batteryStateSource = [] { return BatteryLevel::GetBatteryState(); };
    // Both flags are needed to hold the hero: one takes back the start of the movement, the other
    // blocks it.
    BonusManager::holdRunPlayer = [] {
        if (!Player::instance) return;
        Player::instance->startedMoving = false;
        Player::instance->stopMovement = true;
    };
    BundleUI::runStarted = [] { return Player::instance && Player::instance->gameStarted; };
    Build();
}

// Creates the controls and stores the pointers that SetStartScreen and ShowHighlights later use,
// many of them without a null check, so it has to run before either. Sizes, positions and most
// colours come from the "start" layout.
void StartScreen::Build() {
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    root.AddComponent<Canvas>()->sortingOrder = 5;
    canvasGroup = root.AddComponent<CanvasGroup>();
    const Color go = ColorManager::highBatteryColor;
    const Layout layout = Layout::Load("start");
    const auto font = [&layout](std::string_view name) { return layout.FontSize(name); };
    const Color tab = layout.Colour("tab");

    // The whole screen starts a run; the panels in front take their own touches.
    Image* touchArea = Ui::CreatePanel(root, "Touch To Start", layout.Colour("touchArea"));
    // This button and the Play button share one handler, so a tap on either starts the run in the
    // same way.
    touchToStart = touchArea->gameObject().AddComponent<Button>();
    touchToStart->OnClick.Add([this] { OnStartGame(); }, this);

    GameObject* safe = Ui::CreateElement(root, "Safe Area");
    RectOf(*safe).Stretch();
    RectOf(*safe).FitToSafeArea();

    playButton = Ui::CreateButton(*safe, "Play Button", "PLAY", layout.Rect("playButton").size, go, font("playFont"));
    layout.Place(RectOf(playButton->gameObject()), "playButton");
    playButton->OnClick.Add([this] { OnStartGame(); }, this);
    Localise(LabelOf(playButton), "play");
    touchToStartText = Ui::CreateText(*safe, "Touch To Start Text", "TAP TO PLAY", font("touchToStartFont"),
                                      layout.Rect("touchToStartText").size);
    layout.Place(RectOf(touchToStartText->gameObject()), "touchToStartText");
    touchToStartText->wrap = false;
    Localise(touchToStartText, "startPrompt");

    // Bottom tabs slide up from below the screen.
    struct TabSpec {
        const char* name;
        const char* label;
        const char* textLabel;
        float slot;
        Button** button;
        AnimatedUIMovement** tab;
    };
    // The member addresses in the table let one loop build the three tabs and store each button
    // with its slide. The click handlers differ and are added after the loop.
    const TabSpec tabs[] = {{"Customize Tab", "Customize", "customize", -1, &customizeButton, &customizeTab},
                            {"Social Tab", "Leaders", "leaderboard", 0, &facebookButton, &facebookTab},
                            {"Pinball Tab", "Pinball", "pinball", 1, &pinballButton, &pinballTab}};
    const float tabSpacing = layout.Number("tabSpacing");
    const SlideStyle slide{.time = 0.3f, .ease = Ease::OutBack};
    auto* tabTexts = safe->AddComponent<TextSizeGroup>();
    for (const TabSpec& spec : tabs) {
        LayoutRect shownRect = layout.Rect("tabShown");
        LayoutRect hiddenRect = layout.Rect("tabHidden");
        // The slot shifts the shown and the hidden place by the same amount, so a tab rises
        // straight up. With a spacing of 200, the slots -1, 0 and 1 give offsets of -200, 0 and
        // 200.
        shownRect.position.x += spec.slot * tabSpacing;
        hiddenRect.position.x += spec.slot * tabSpacing;
        Button* b = Ui::CreateButton(*safe, spec.name, spec.label, hiddenRect.size, tab, font("tabFont"));
        if (GameObject* label = b->gameObject().Find("Label"))
            if (auto* text = label->GetComponent<Text>()) {
                text->wrap = false;
                Localise(text, spec.textLabel);
                tabTexts->Add(*text);
            }
        *spec.button = b;
        *spec.tab = AnimatedUIMovement::Between(*safe, b->gameObject(), shownRect, hiddenRect, slide);
    }
    customizeButton->OnClick.Add([this] { CharacterSelectScreen(); }, this);
    facebookButton->OnClick.Add([this] { LeaderboardButton(); }, this);
    pinballButton->OnClick.Add([this] { PinballScreen(); }, this);

    // The wheel spin for an ad, right under the display's counters.
    Button* wheel = Ui::CreateButton(*safe, "Wheel Spin Ad", "", layout.Rect("wheelSpinButton").size, tab, font("wheelButtonFont"));
    layout.Place(RectOf(wheel->gameObject()), "wheelSpinButton");
    wheelSpinButton = wheel;
    wheelSpinAd = &wheel->gameObject();
    Image* wheelIcon = Ui::CreateImage(*wheelSpinAd, "Wheel", ColorManager::middleBatteryColor, layout.Rect("wheelIcon").size);
    wheelIcon->cornerRadius = layout.Number("wheelIconRadius");
    wheelIcon->raycastTarget = false;
    layout.Place(RectOf(wheelIcon->gameObject()), "wheelIcon");
    Image* spoke = Ui::CreateImage(wheelIcon->gameObject(), "Spoke", ColorManager::lowBatteryColor, layout.Point("wheelSpokeSize"));
    spoke->raycastTarget = false;
    Image* spoke2 = Ui::CreateImage(wheelIcon->gameObject(), "Spoke 2", ColorManager::highBatteryColor,
                                    layout.Point("wheelSpoke2Size"));
    spoke2->raycastTarget = false;
    wheelSpinSprite = &RectOf(wheelIcon->gameObject());
    // Both captions sit on the same rectangle and take turns: index 0 is the offer, index 1 the
    // notice after a failed ad. SetStartScreen and WheelAdCallback switch between them.
    const char* captions[2] = {"Free Spin", "Can't Load"};
    for (int i = 0; i < 2; ++i) {
        Text* t = Ui::CreateText(*wheelSpinAd, i == 0 ? "Caption" : "Failed Caption", captions[i], font("wheelCaptionFont"),
                                 layout.Rect("wheelCaption").size);
        layout.Place(RectOf(t->gameObject()), "wheelCaption");
        t->bestFit = true;
        t->maxSize = font("wheelCaptionFont");
        wheelSpinText[i] = t;
        Localise(t, i == 0 ? "dailyBonusAd" : "failedAdLoadPrompt");
    }
    wheelSpinText[1]->gameObject().SetActive(false);
    wheel->OnClick.Add([this] { WatchCoinAd(); }, this);
    // Starts hidden; SetStartScreen or Update turns it on once a rewarded ad is available and the
    // tutorial is complete.
    wheelSpinAd->SetActive(false);

    // Left of the hero, across from the wheel spin, shown once a best run is kept; longer languages wrap.
    watchBestRunButton = Ui::CreateButton(*safe, "Watch Best Run Button", "Watch best run", layout.Rect("watchBestRunButton").size,
                                          tab, font("watchBestRunFont"));
    layout.Place(RectOf(watchBestRunButton->gameObject()), "watchBestRunButton");
    LabelOf(watchBestRunButton)->wrap = true;
    LabelOf(watchBestRunButton)->bestFit = true;
    LabelOf(watchBestRunButton)->maxSize = font("watchBestRunFont");
    Localise(LabelOf(watchBestRunButton), "watchBestRun");
    watchBestRunButton->OnClick.Add([this] { WatchBestRun(); }, this);
    watchBestRunButton->gameObject().SetActive(false);
    const HighlightLook look = HighlightLook::From(layout);
    // The highlights surround existing buttons, so they are made after them. SetStartScreen
    // switches their objects on and off, while ShowHighlights decides which of them play.
    pinballAnimation = Highlight::AroundButton(pinballButton->gameObject(), look);
    customizeAnimation = Highlight::AroundButton(customizeButton->gameObject(), look);
    wheelSpinAnimation = Highlight::AroundButton(*wheelSpinAd, look);

    // The settings open from their button opposite the wheel spin; the menu grows out of it.
    Button* settings = Ui::CreateButton(*safe, "Settings Button", "", layout.Rect("settingsHidden").size, tab, font("settingsFont"));
    Image* gear = Ui::CreateImage(settings->gameObject(), "Gear", ColorManager::highBatteryColor, layout.Point("gearSize"));
    gear->cornerRadius = layout.Number("gearRadius");
    gear->raycastTarget = false;
    Image* hub = Ui::CreateImage(gear->gameObject(), "Hub", tab, layout.Point("hubSize"));
    hub->cornerRadius = layout.Number("hubRadius");
    hub->raycastTarget = false;
    // The rectangle is fetched at the tap, when the button has slid in, so the menu grows from
    // where the button is now and not from its hidden place.
    settings->OnClick.Add(
        [settings] {
            if (SettingsUI::instance) SettingsUI::instance->ShowSettings(&RectOf(settings->gameObject()));
        },
        this);
    // Buttons in this list slide in with the tabs on the full menu and are hidden at once during
    // the guided tutorial steps.
    moreButtons.push_back(AnimatedUIMovement::Between(*safe, settings->gameObject(), layout.Rect("settingsShown"),
                                                      layout.Rect("settingsHidden"), slide));

    // Right under the level bar, between the best score and the wheel spin, where nothing else sits; the window opens
    // below it, so the "?" that closes it stays in sight. The window has a canvas of its own over the display's
    // counters and the bundle banner, which are drawn after the menu.
    Canvas* helpCanvas = Ui::CreateCanvas(*root.scene(), "Start Help Canvas", HELP_SORTING_ORDER);
    helpButton = HelpButton::Create(*safe, helpCanvas->gameObject(), "startScreenHelp",
                                    {.buttonAnchor = layout.Point("helpButtonAnchor"),
                                     .buttonPos = layout.Point("helpButtonPosition"),
                                     .windowPos = layout.Point("helpWindowPosition"),
                                     .windowSize = layout.Point("helpWindowSize")});
}

// Takes the player and then sets up the menu, because SetStartScreen reads that pointer; a null
// player is tolerated there. The caption's alpha runs from 1 to 0.35 in 0.8 seconds and back, so
// one breath lasts 1.6 seconds.
void StartScreen::Start() {
    player = Player::instance;
    canvasGroup->alpha = 1.0f;
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
    SetStartScreen();
    // The caption breathes so the menu reads as waiting for a tap.
    if (touchToStartText)
        Tween::Value(&touchToStartText->gameObject(), 1.0f, 0.35f, 0.8f, [t = touchToStartText](float a) { t->color.a = a; })
            .SetEase(Ease::InOutSine)
            .SetRepeat(-1)
            .SetPingPong();
}

// The icon's turn repeats without end, so it has to be cancelled before the icon goes away.
void StartScreen::OnDestroy() {
    if (wheelSpinSprite) Tween::Cancel(wheelSpinSprite->gameObject());
}

// Reports what is on the screen now, not whether an ad is ready; the two can differ until the next
// Update.
bool StartScreen::WheelAdShown() const { return wheelSpinAd && wheelSpinAd->activeSelf(); }

void StartScreen::Update() {
    // A panel that opens over the menu takes the back key from the help window; the window makes way for it.
    if (helpButton && helpButton->isOpen() && BackButtonHandler::instance) {
        // With no back button registered the help window stays open; it closes only when some
        // other button holds the back key.
        Button* back = BackButtonHandler::instance->currentBackButton();
        if (back && back != helpButton->windowButton) helpButton->Close();
    }
    // An ad that loads while the menu is up makes the wheel spin appear; one that is gone hides it.
    if (!shown || !wheelSpinAd) return;
    // The permission was stored by the last SetStartScreen, so a change of the tutorial step takes
    // effect here only after that method runs again.
    const bool ready = wheelAdAllowed_ && AdsManager::instance &&
                       AdsManager::instance->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG);
    // Going on only when the state changes keeps the activation and the highlight from being
    // restarted on each frame.
    if (ready == wheelSpinAd->activeSelf()) return;
    wheelSpinAd->SetActive(ready);
    // A value of -1 means that another button has the player's attention, so the wheel appears
    // without a highlight.
    if (ready && wheelHighlight_ >= 0 && wheelSpinAnimation) wheelSpinAnimation->Show(wheelHighlight_);
}

// Saves, refreshes the display, shows the controls that fit the tutorial step, then settles the
// prize cases and highlights. The step is read once, so the whole pass works from the same one. A
// repeated call refreshes the menu but does not slide the tabs in again.
void StartScreen::SetStartScreen() {
    if (player) player->startedMoving = false;
    if (SaveManager::instance) SaveManager::instance->Save();
    if (PersistentUI::instance) {
        PersistentUI::instance->ShowHighScore();
        PersistentUI::instance->UpdateExpBar();
    }
    if (BundleBannerUI::instance) BundleBannerUI::instance->CheckBundleShow();
    const TutorialStep step = Step();
    // Stricter than the menu test further down: steps outside the three guided ones get the full
    // menu, but the wheel for an ad waits for completion.
    wheelAdAllowed_ = step == TutorialStep::Complete;
    if (wheelSpinAd) {
        const bool ready = wheelAdAllowed_ && AdsManager::instance &&
                           AdsManager::instance->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG);
        wheelSpinAd->SetActive(ready);
        // Brings back the offer caption, which an earlier failed ad may have replaced with the
        // notice.
        if (ready) {
            wheelSpinText[0]->gameObject().SetActive(true);
            wheelSpinText[1]->gameObject().SetActive(false);
        }
    }
    if (ObstacleManager::instance) ObstacleManager::instance->gameObject().SetActive(true);
    // The title belongs to the wait before a run, so it is left out once the run has started or
    // ended.
    if (player && !player->gameStarted && !player->gameOver && LoadingManager::instance)
        LoadingManager::instance->ShowTitleAnimation();

    // The tutorial's hand says what to press during its steps; the rules are offered once the menu is the player's.
    const bool menuStep = step != TutorialStep::CharacterSelectStart && step != TutorialStep::Pinball && step != TutorialStep::Game;
    // Offered on the full menu only, while no replay is playing or being watched, and when a best
    // run is stored to show.
    if (watchBestRunButton) {
        const RunReplay* replay = RunReplay::current();
        watchBestRunButton->gameObject().SetActive(menuStep && replay && !replay->playing() && !replay->watching() &&
                                                   RunReplay::HasBestRun());
    }
    if (helpButton) {
        // The window lives on a canvas of its own, so hiding the button would not hide it; it is
        // closed first.
        if (!menuStep) helpButton->Close();
        helpButton->gameObject().SetActive(menuStep);
    }
    // Gathers what will slide in. It stays empty on the Game step, where no tab is offered.
    std::vector<AnimatedUIMovement*> tabs;
    switch (step) {
        // Starting a run is switched off and the pinball tab is visible but dead, which leaves the
        // customise tab, where the hand points, as the way on.
        case TutorialStep::CharacterSelectStart:
            touchToStart->gameObject().SetActive(false);
            playButton->gameObject().SetActive(false);
            for (AnimatedUIMovement* more : moreButtons) more->Hide(true);
            pinballButton->interactable = false;
            pinballAnimation->gameObject().SetActive(true);
            tabs = {customizeTab, pinballTab};
            PointTutorialAt(customizeButton, false);
            break;
        // Only the pinball tab slides in here, and the hand points at it; a run still cannot be
        // started.
        case TutorialStep::Pinball:
            touchToStart->gameObject().SetActive(false);
            playButton->gameObject().SetActive(false);
            pinballButton->gameObject().SetActive(true);
            customizeAnimation->gameObject().SetActive(false);
            pinballAnimation->gameObject().SetActive(true);
            for (AnimatedUIMovement* more : moreButtons) more->Hide(true);
            tabs = {pinballTab};
            PointTutorialAt(pinballButton, true);
            break;
        // The touch area and the Play button are not switched on here; they are still active from
        // Build, so the tap that the hand asks for works.
        case TutorialStep::Game:
            customizeAnimation->gameObject().SetActive(false);
            pinballAnimation->gameObject().SetActive(false);
            for (AnimatedUIMovement* more : moreButtons) more->Hide(true);
            if (touchToStartText) PointTutorialAt(touchToStartText, false);
            break;
        // Takes the completed tutorial and any step not named above. It turns back on what the
        // guided steps switch off, so the menu also recovers when the step changes between two
        // calls.
        default:
            touchToStart->gameObject().SetActive(true);
            playButton->gameObject().SetActive(true);
            customizeButton->gameObject().SetActive(true);
            customizeAnimation->gameObject().SetActive(true);
            pinballButton->gameObject().SetActive(true);
            pinballButton->interactable = true;
            customizeButton->interactable = true;
            facebookButton->interactable = true;
            tabs = {customizeTab, facebookTab, pinballTab};
            // Appended last, so the extra buttons follow the tabs in the staggered slide.
            tabs.insert(tabs.end(), moreButtons.begin(), moreButtons.end());
            // The streak moves forward only when there is a wheel to show, so a scene without one
            // does not use up the day's bonus. The true passed to the panel sets this spin apart
            // from the one for an ad, which passes false.
            if (SaveData* save = Save(); save && BonusManager::instance && BonusManager::IsDailyBonusDue(*save, DateTime::Now())) {
                BonusManager::AdvanceLoginStreak(*save, DateTime::Now());
                BonusManager::instance->ShowWheelPanel(WheelType::Coins, true);
                if (AnalyticsManager::instance) AnalyticsManager::instance->DailyWheel();
            }
            // These popups wait until a game has been played. At most one opens, because the
            // rental is tried only when the rating test fails.
            if (PopupManager* popups = PopupManager::instance; popups && popups->playedGame) {
                const int level = LevelManager::instance ? LevelManager::instance->GetCurrentLevel() : 0;
                // Without a level manager the level is 0 and the rating test fails. At level 5 no
                // number is drawn for it; from level 6 on the draw must be exactly 5. The rental
                // then makes its own draw, which must be above 7.
                if (level > 5 && Random::Range(0, 10) == 5)
                    popups->RateUsPopupBehavior();
                else if (UnlocksManager::instance && UnlocksManager::instance->currentRental && Random::Range(0, 10) > 7)
                    popups->RentalPopupBehavior();
            }
            break;
    }
    if (BundleBannerUI::instance && BundleBannerUI::instance->bundleAvailable && UnlocksManager::instance)
        BundleBannerUI::instance->SetupBundle(UnlocksManager::instance->currentBundle);
    // New prize cases come with the daily wheel of the menu; otherwise a first start makes them, a new launch reads them.
    if (PinballCaseManager* cases = PinballCaseManager::instance) {
        // Replacement comes before the general check, so that EnsureCases finds the new cases
        // already made.
        if (menuStep && cases->IsDailyBonusAvailable()) cases->GenerateNewCases();
        cases->EnsureCases();
        // The save at the top of the method ran before the login streak and the cases were
        // settled, so a second one is needed to keep them.
        if (SaveManager::instance) SaveManager::instance->Save();
    }
    if (ColorManager::instance) ColorManager::instance->ChangeThemedColors();
    // The flag limits the slide to the first call; later calls change which controls are active
    // without moving the tabs.
    if (!tabsShown) {
        StartCoroutine(ShowBottomTabsRoutine(tabs));
        tabsShown = true;
    }
    ShowHighlights();
    // The check keeps a repeated call from laying a second endless turn over the first. One turn
    // takes 4 seconds.
    if (wheelSpinSprite && !Tween::IsTweening(wheelSpinSprite->gameObject()))
        Tween::RotateAround(wheelSpinSprite->gameObject(), Vec3(0, 0, 1), -360.0f, 4.0f).SetRepeat(-1);
}

// Draws the eye to what the player can use now: pinball when a case is affordable, customising
// when there are new items, and the wheel when there is neither. With both, pinball gets animation
// 1 and customising falls back to 0.
void StartScreen::ShowHighlights() {
    bool affordable = false;
    // One payable case out of the four is enough, and a missing case counts as not payable.
    // Without a wallet or the cases nothing is affordable.
    if (PinballCaseManager* cases = PinballCaseManager::instance; cases && CurrencyManager::instance) {
        const Currency& wallet = CurrencyManager::instance->Currency;
        for (const CaseHandler* c :
             {cases->currentGreenCase, cases->currentMultiCase, cases->currentRedCase, cases->currentYellowCase})
            affordable = affordable || (c && wallet.CanPurchase(c->cost));
    }
    const UnlocksManager* unlocks = UnlocksManager::instance;
    const bool newItems = unlocks && unlocks->newItems && !unlocks->newItems->empty();
    if (affordable)
        pinballAnimation->Show(1);
    else
        pinballAnimation->Reset();
    // Reads what pinball is showing, so the pinball choice above has to be made first.
    if (newItems)
        customizeAnimation->Show(pinballAnimation->shownAnimation >= 0 ? 0 : 1);
    else
        customizeAnimation->Reset();
    // Set before the early return, so that Update does not highlight a wheel button that appears
    // later while another one leads.
    wheelHighlight_ = -1;
    if (newItems || affordable) {
        wheelSpinAnimation->Reset();
        return;
    }
    const bool otherOn = pinballAnimation->shownAnimation >= 0 || customizeAnimation->shownAnimation >= 0;
    // Kept as well as shown, because the wheel button may be hidden at this moment; Update plays
    // the stored animation when an ad arrives.
    wheelHighlight_ = otherOn ? 0 : 1;
    wheelSpinAnimation->Show(wheelHighlight_);
}

// Takes the list by value because the coroutine goes on after the caller's own vector is gone. The
// three tabs are first hidden at once, including those not on the list, so a tab left out stays
// below the screen.
Routine StartScreen::ShowBottomTabsRoutine(std::vector<AnimatedUIMovement*> _tabsToShow) {
    for (AnimatedUIMovement* tab : {pinballTab, customizeTab, facebookTab})
        if (tab) tab->Hide(true);
    // Each entry starts 0.05 seconds after the one before and slides for 0.3, so the movements
    // overlap. The full menu's four entries start at about 0, 0.05, 0.10 and 0.15 seconds.
    for (AnimatedUIMovement* tab : _tabsToShow) {
        if (tab) tab->Show(false);
        co_await WaitForSeconds(0.05f);
    }
}

// The route for the player's own tap: it puts the tutorial's hand away on the step that asked for
// this tap, then starts the run.
void StartScreen::OnStartGame() {
    if (Step() == TutorialStep::Game && TutorialPointer::instance) TutorialPointer::instance->Hide();
    StartGame();
}

// The target must not be null, as it is dereferenced without a check; the caller tests the
// optional prompt text before passing it.
void StartScreen::PointTutorialAt(Component* target, bool positiveSlope) {
    // The tabs slide in from below; the hand reads where the control is once it has arrived.
    if (TutorialPointer* pointer = TutorialPointer::Ensure(gameObject().scene()))
        pointer->PointAtRect(RectOf(target->gameObject()), positiveSlope, TAB_SLIDE_SECONDS);
}

// A refused replay removes the button, so the player is not left with one that does nothing.
// Without a replay object the tap has no effect.
void StartScreen::WatchBestRun() {
    RunReplay* replay = RunReplay::current();
    if (replay && !replay->WatchBestRun() && watchBestRunButton) watchBestRunButton->gameObject().SetActive(false);
}

// Hands the screen from the menu to the climb. The two start buttons could both fire, or be tapped
// again during the fade, so the flag lets the work through once. The same flag keeps Update from
// bringing the wheel button back.
void StartScreen::StartGame() {
    if (!shown) return;
    shown = false;
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::Start_Game, 0.3f);
    if (PersistentUI::instance) PersistentUI::instance->ShowGameScore();
    if (BundleBannerUI::instance) BundleBannerUI::instance->Hide();
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();
    if (CameraMovement::instance) CameraMovement::instance->StartGame();
    // The menu is not shown again before the scene is built anew, so once faded it sleeps and the climb's frames never
    // walk its elements.
    Tween::Alpha(gameObject(), 0.0f, 0.125f).SetEase(Ease::InCirc).SetOnComplete([this] {
        // Only the children are switched off; the root stays active, so this component keeps
        // running and its callbacks can still be reached.
        for (size_t i = 0; i < gameObject().childCount(); ++i) gameObject().GetChild(i)->SetActive(false);
    });
    // Input is cut at once and not at the end of the 0.125 second fade, so a quick second touch
    // does not land on a fading button.
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    if (wheelSpinAd) wheelSpinAd->SetActive(false);
    // The help window is on a separate canvas that the fade of this object does not reach, so it
    // is closed by itself.
    if (helpButton) helpButton->Close();
    pinballAnimation->Reset();
    customizeAnimation->Reset();
}

// A scene absent from the build leaves a log line and the menu as it is. Otherwise the loading
// manager does the change, and the engine loads the scene directly when there is no such manager.
void StartScreen::LoadIfPresent(const char* sceneName) {
    if (!SceneManager::HasScene(sceneName)) {
        Log::Info("The scene \"{}\" is not in this build yet.", sceneName);
        return;
    }
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene(sceneName, true, false);
    else if (Engine* engine = Engine::current())
        engine->scenes().LoadScene(sceneName);
}

void StartScreen::CharacterSelectScreen() { LoadIfPresent("CharacterSelect"); }

void StartScreen::PinballScreen() {
    // The hand goes before the scene is looked up, so it is also gone when the scene turns out to
    // be missing.
    if (Step() == TutorialStep::Pinball && TutorialPointer::instance) TutorialPointer::instance->Hide();
    LoadIfPresent("Pinball");
}

void StartScreen::LoadTutorialButton() { LoadIfPresent("Tutorial"); }

void StartScreen::LeaderboardButton() {
    // Scores are sent before the board is opened, so the request for the player's latest figures
    // goes out first.
    ReportScores();
    if (SocialManager::instance) SocialManager::instance->ShowLeaderboard();
}

void StartScreen::AchievementsButton() {
    ReportScores();
    if (SocialManager::instance) SocialManager::instance->ShowAchievements();
}

// Does nothing unless both the social service and the save exist. The high score comes from the
// save, the level from its manager, and without that manager only the score is sent.
void StartScreen::ReportScores() {
    const SaveData* save = Save();
    SocialManager* social = SocialManager::instance;
    if (!social || !save) return;
    social->ReportScore(Leaderboards::Score, save->player_highScore, {});
    if (LevelManager::instance) social->ReportScore(Leaderboards::Level, LevelManager::instance->GetCurrentLevel(), {});
}

// Having no ad service is treated as a failed ad, so the player sees the notice instead of a
// button that seems dead.
void StartScreen::WatchCoinAd() {
    if (!AdsManager::instance) {
        WheelAdCallback(false);
        return;
    }
    // The callback finds the screen again through its instance instead of capturing this one,
    // because the scene may have been replaced by the time the ad ends.
    AdsManager::instance->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, [](bool validated) {
        if (StartScreen::instance) StartScreen::instance->WheelAdCallback(validated);
    });
}

// Ends both outcomes of an ad. The waiting sign goes first in either case; a validated ad opens
// the wheel, and a failed one swaps the caption and leaves the button in place.
void StartScreen::WheelAdCallback(bool validated) {
    if (LoadingManager::instance) LoadingManager::instance->StopMiniLoad();
    Log::Info("Inside wheel callback, validation: {}", validated);
    if (!validated) {
        wheelSpinText[0]->gameObject().SetActive(false);
        wheelSpinText[1]->gameObject().SetActive(true);
    } else if (BonusManager::instance) {
        BonusManager::instance->ShowWheelPanel(WheelType::Coins, false);
    } else {
        Log::Warning("No prize wheel in this scene; the spin for the ad is lost.");
    }
    // Placed after the branches so that the sound comes back whatever the ad's result was; the
    // analytics below likewise receive both outcomes.
    if (AudioManager::instance) {
        AudioManager::instance->ToggleMuteBGMAudio(false);
        AudioManager::instance->ToggleMuteSFXAudio(false);
    }
    if (AnalyticsManager::instance) {
        AnalyticsManager::instance->AdWheel(validated);
        AnalyticsManager::instance->EndAd(validated);
    }
}

// The balance is tested before the grant, so a press judges only what it found: at exactly 1000
// nothing is unlocked, at 1001 everything is. The coins are added in both cases.
void StartScreen::CheatButton() {
    CurrencyManager* wallet = CurrencyManager::instance;
    if (!wallet) return;
    if (wallet->Currency.universal() > 1000 && UnlocksManager::instance) UnlocksManager::instance->UnlockAll();
    wallet->AddCurrency(Currency(100, 100, 100, 100), true, true);
}

}  // namespace zk
