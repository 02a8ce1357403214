/*
 * Runs the screen round one game of pinball: a prompt offers the case that fits the battery's
 * state, a payment starts the table, and a won prize opens the prize panel. Awake builds the
 * widgets from a layout; Start hides the panels, copies the current cases from PinballCaseManager,
 * puts one on the table and shows the prompt. PlayCase takes the price and swaps the prompt for
 * the in-play controls. The paid flag and the stored spend tie the steps together: they stop a
 * second payment, keep reloads away from a running round and allow a refund on quitting. Further
 * rounds and new cases come by loading the scene again.
 */
#include "pinball/PinballUI.h"

#include "customisation/BatteryEmblem.h"
#include "customisation/ColorManager.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "economy/RewardLabels.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/CaseHandler.h"
#include "pinball/CaseHandlerUI.h"
#include "pinball/CasePrizePreview.h"
#include "pinball/PrizeManager.h"
#include "pinball/PrizeModels.h"
#include "pinball/table/PinballController.h"
#include "pinball/table/PinballPump.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/SharingPrize.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/HelpButton.h"
#include "shell/LanguageController.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/TutorialPointer.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace zk {

namespace {

constexpr float FADE_SECONDS = 0.15f;
/// Above the screen's canvas, below the prize panel and the tutorial's hand.
constexpr int HELP_SORTING_ORDER = 5;
// The same rate as CasePrizePreview::TURN_DEGREES_PER_SECOND, so pictures and models turn alike: a
// full turn takes 360 / 72 = 5 seconds.
constexpr float PREVIEW_TURN_DEGREES_PER_SECOND = 72.0f;

SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

bool InTutorial() {
    const SaveData* save = Save();
    return save && save->tutorialStep == TutorialStep::Pinball;
}

// Looks for a child named "Label". The result is null for a null button or a button without such a
// child, so callers test it before use.
Text* LabelOf(Button* button) {
    GameObject* label = button ? button->gameObject().Find("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

// The pinball screen's panels spring out a little past their place.
const SlideStyle SPRING{.time = 0.3f, .ease = Ease::OutBack};

// Red also stands for the states not named here, so the result is one of the three easy types and
// not the multi case.
CaseType TypeOfBattery(BatteryState state) {
    switch (state) {
        case BatteryState::Yellow: return CaseType::Yellow;
        case BatteryState::Green: return CaseType::Green;
        default: return CaseType::Red;
    }
}

}  // namespace

std::string PinballUI::FormatRemaining(int64_t ticks) {
    std::string text;
    AppendRemaining(text, ticks);
    return text;
}

// Negative times count as zero and parts of a second are dropped: 5025 seconds append "01 : 23 :
// 45". Appending, rather than returning a string, lets CountDown reuse its buffer.
void PinballUI::AppendRemaining(std::string& text, int64_t ticks) {
    const int64_t seconds = std::max<int64_t>(ticks, 0) / DateTime::TICKS_PER_SECOND;
    fmt::format_to(std::back_inserter(text), "{:02} : {:02} : {:02}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

// Takes off the whole seconds of the day but keeps the fraction, so the time left starts as a
// whole number of seconds: 23:59:58.4 gives 00:00:00.4 of the next day, exactly two seconds ahead.
// At midnight itself the result is a full day later.
DateTime PinballUI::NextMidnight(const DateTime& now) {
    const int64_t intoDay = now.ticks() % DateTime::TICKS_PER_DAY;
    const int64_t wholeSeconds = intoDay - intoDay % DateTime::TICKS_PER_SECOND;
    return {now.ticks() + DateTime::TICKS_PER_DAY - wholeSeconds, now.kind()};
}

void PinballUI::Awake() {
    RegisterInstance();
    Build();
}

// Creates and places the widgets without needing a case. What depends on one, such as the prize
// toggles, the price and the preview, stays empty or hidden until CreatePromptCase fills it in.
void PinballUI::Build() {
    const Layout layout = Layout::Load("pinball");
    // The lambda refers to the local layout, so it must not be kept in a callback that runs after
    // Build has returned.
    const auto size = [&layout](std::string_view name) { return layout.Rect(name).size; };
    const Color panel = layout.Colour("panel");
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    root.AddComponent<Canvas>()->sortingOrder = 4;

    // In-play controls: the pump, over the table's pump at the bottom left, clear of the launch lane so a finger on
    // the plunger is never taken by the button; the flippers answer to the screen halves behind it.
    GameObject* controls = Ui::CreateElement(root, "Controls");
    RectOf(*controls).Stretch();
    controlGroup = controls->AddComponent<CanvasGroup>();
    pumpButton = Ui::CreateButton(*controls, "Pump Button", RewardLabels::CurrentOr("pinballPump", "Pump"), size("pumpButton"),
                                  ColorManager::middleBatteryColor, layout.FontSize("pumpFont"));
    Image* pumpImage = pumpButton->gameObject().GetComponent<Image>();
    // A corner radius of half the width turns a square button into a circle; the coins and the
    // pump hint below get their shape the same way.
    if (pumpImage) pumpImage->cornerRadius = size("pumpButton").x * 0.5f;
    layout.Place(RectOf(pumpButton->gameObject()), "pumpButton");
    if (Text* pumpLabel = LabelOf(pumpButton)) {
        pumpLabel->wrap = false;
        pumpLabel->bestFit = true;
        pumpLabel->maxSize = layout.FontSize("pumpFont");
        RectOf(pumpLabel->gameObject()).SetSizeDelta(layout.Point("pumpLabelSize"));
    }
    // Press and release are handled apart, since the pump has a separate call for letting go,
    // which a click could not tell. The controller is looked up at the time of the event, so the
    // button does nothing while there is no table or pump.
    auto* pumpEvents = pumpButton->gameObject().AddComponent<PointerEvents>();
    pumpEvents->OnPressed.Add(
        [](const PointerEventData&) {
            if (PinballController::instance && PinballController::instance->pump) PinballController::instance->pump->Pump();
        },
        this);
    pumpEvents->OnReleased.Add(
        [](const PointerEventData&) {
            if (PinballController::instance && PinballController::instance->pump) PinballController::instance->pump->ReleasePump();
        },
        this);

    // Hints the table shows and hides: how to launch while the ball waits on the plunger, then tap the pump.
    // Neither takes touches, so the drag that launches may start on them.
    GameObject* pullHint = Ui::CreateElement(*controls, "Launch Hint");
    layout.Place(RectOf(*pullHint), "launchHint");
    Image* launchPill = Ui::CreateImage(*pullHint, "Launch Hint Back", layout.Colour("launchHintBack"), size("launchHintBack"));
    launchPill->cornerRadius = 20;
    launchPill->raycastTarget = false;
    layout.Place(RectOf(launchPill->gameObject()), "launchHintBack");
    launchHintText = Ui::CreateText(*pullHint, "Launch Hint Text",
                                    RewardLabels::CurrentOr("pinballLaunchHint", "Drag down and let go to launch"),
                                    layout.FontSize("launchHintFont"), size("launchHintText"));
    launchHintText->wrap = true;
    launchHintText->bestFit = true;
    launchHintText->maxSize = layout.FontSize("launchHintFont");
    layout.Place(RectOf(launchHintText->gameObject()), "launchHintText");
    // The arrow runs down the launch lane, the way the finger goes.
    Text* arrow = Ui::CreateText(*pullHint, "Launch Hint Arrow", "\u25BC", layout.FontSize("launchHintArrowFont"),
                                 size("launchHintArrow"));
    // Capturing this reference in the tween below binds to the RectTransform itself, not to a
    // local of Build, so the callback stays valid after Build returns for as long as the arrow
    // exists.
    RectTransform& arrowPlace = RectOf(arrow->gameObject());
    layout.Place(arrowPlace, "launchHintArrow");
    Tween::Value(&arrow->gameObject(), 20.0f, -90.0f, 0.8f,
                 [&arrowPlace, arrow](float y) {
                     arrowPlace.SetAnchoredPosition({arrowPlace.anchoredPosition().x, y});
                     // The arrow is opaque down to y = -30 and fades over the last 60 units: 0.5
                     // at -60 and 0 at -90. It is invisible when the repeat puts it back to the
                     // top, so the jump does not show.
                     arrow->color.a = std::clamp((y + 90.0f) / 60.0f, 0.0f, 1.0f);
                 })
        .SetEase(Ease::InSine)
        .SetRepeat(-1);
    pullHint->SetActive(false);
    pullHint_ = pullHint;
    Image* pumpHint = Ui::CreateImage(*controls, "Pump Hint", layout.Colour("pumpHint"), size("pumpHint"));
    pumpHint->cornerRadius = size("pumpHint").x * 0.5f;
    pumpHint->raycastTarget = false;
    layout.Place(RectOf(pumpHint->gameObject()), "pumpHint");
    // The first sibling lies behind the others, so the pulsing disc shows round the pump button
    // and not over it.
    pumpHint->gameObject().SetSiblingIndex(0);
    Tween::Scale(pumpHint->gameObject(), Vec3(1.15f), 0.5f).SetEase(Ease::InOutSine).SetRepeat(-1).SetPingPong();
    pumpHint->gameObject().SetActive(false);
    pumpHint_ = &pumpHint->gameObject();

    // The prompt: a dimmer, the menu revealed by a radial mask, the back and the reset buttons.
    GameObject* prompt = Ui::CreateElement(root, "Pinball Prompt");
    RectOf(*prompt).Stretch();
    pinballPrompt = prompt->AddComponent<CanvasGroup>();
    promptScrim = &Ui::CreatePanel(*prompt, "Prompt Scrim", layout.Colour("scrim"))->gameObject();

    reminderMask = Ui::CreateImage(*prompt, "Reminder Mask", layout.Colour("reminderMask"), size("reminderMask"));
    // As a radial fill, the image turns its fill amount into an angle: ShowPrompt sweeps it open
    // from 0 to 1 and PlayCase sweeps it closed.
    reminderMask->type = Image::Type::Filled;
    reminderMask->fillMethod = Image::FillMethod::Radial360;
    reminderMask->raycastTarget = false;
    layout.Place(RectOf(reminderMask->gameObject()), "reminderMask");

    Image* menu = Ui::CreateImage(*prompt, "Pinball Menu", panel, size("menuShown"));
    menu->cornerRadius = 28;
    pinballMenuAnim = AnimatedUIMovement::Between(*prompt, menu->gameObject(), layout.Rect("menuShown"), layout.Rect("menuHidden"),
                                                  SPRING);
    GameObject& m = menu->gameObject();

    Text* title = Ui::CreateText(m, "Title", RewardLabels::CurrentOr("pinballPrompt", "Open a case in Pinball!"),
                                 layout.FontSize("titleFont"), size("title"));
    layout.Place(RectOf(title->gameObject()), "title");

    caseCard = CaseHandlerUI::Create(m, "Case Card", size("caseCard"));
    layout.Place(RectOf(caseCard->gameObject()), "caseCard");

    // The preview of the chosen prize, above the row of prize toggles.
    preview = Ui::CreateElement(m, "Preview");
    layout.Place(RectOf(*preview), "preview");
    // This rectangle has two uses: it holds the flat picture, and Start hands it to the prize
    // preview as the slot the 3D model is drawn into.
    currentPreviewParent = Ui::CreateElement(*preview, "Preview Parent");
    layout.Place(RectOf(*currentPreviewParent), "previewParent");
    previewIcon = Ui::CreateImage(*currentPreviewParent, "Preview Icon", Color::White(), size("previewIcon"));
    previewIcon->cornerRadius = size("previewIcon").x * 0.5f;
    previewIcon->raycastTarget = false;
    layout.Place(RectOf(previewIcon->gameObject()), "previewIcon");
    previewText = Ui::CreateText(*preview, "Preview Text", "", layout.FontSize("previewFont"), size("previewText"));
    previewText->alignment = TextAnchor::MiddleLeft;
    layout.Place(RectOf(previewText->gameObject()), "previewText");
    preview->SetActive(false);

    const LayoutRect firstSlot = layout.Rect("prizeButton");
    const float slot = firstSlot.size.x;
    const float inset = layout.Number("prizeIconInset");
    for (int i = 0; i < CaseHandlerUI::PRIZE_SLOTS; ++i) {
        Image* back = Ui::CreateImage(m, "Prize Button " + std::to_string(i), layout.Colour("prizeButton"), firstSlot.size);
        back->cornerRadius = 14;
        LayoutRect place = firstSlot;
        // Spreads the slots round the layout's place: slot 0 lies 2.5 steps to its left and slot 5
        // as far to its right. CreatePromptCase moves them again to suit the number of prizes in
        // the case.
        place.position.x += (static_cast<float>(i) - 2.5f) * (slot + layout.Number("prizeButtonGap"));
        place.ApplyTo(RectOf(back->gameObject()));
        auto* toggle = back->gameObject().AddComponent<Toggle>();
        Image* check = Ui::CreateImage(back->gameObject(), "Selected", layout.Colour("prizeButtonSelected"), firstSlot.size);
        check->cornerRadius = 14;
        check->raycastTarget = false;
        toggle->graphic = &check->gameObject();
        // The quiet setter is paired with switching the mark off by hand, here and where the
        // toggles are reset later, so no preview is triggered while the state is being set.
        toggle->SetIsOnWithoutNotify(false);
        check->gameObject().SetActive(false);
        Image* icon = Ui::CreateImage(back->gameObject(), "Icon", Color::White(), firstSlot.size - Vec2(inset));
        icon->cornerRadius = (slot - inset) / 2;
        icon->raycastTarget = false;
        // The two lists grow together, so an index means the same slot in both; CreatePromptCase
        // relies on that.
        prizeButtons.push_back(toggle);
        prizeButtonIcons.push_back(icon);
        back->gameObject().SetActive(false);
    }

    playButton = Ui::CreateButton(m, "Play Button", "", size("playButton"), ColorManager::highBatteryColor,
                                  layout.FontSize("playButtonFont"));
    layout.Place(RectOf(playButton->gameObject()), "playButton");
    // A dark rim round the coin, so a coin of the button's own colour still reads on it.
    Image* coinRim = Ui::CreateImage(playButton->gameObject(), "Coin Rim", layout.Colour("coinRim"), size("coinRim"));
    coinRim->cornerRadius = size("coinRim").x * 0.5f;
    coinRim->raycastTarget = false;
    layout.Place(RectOf(coinRim->gameObject()), "coinRim");
    playCoinRim_ = &coinRim->gameObject();
    playCoinImage = Ui::CreateImage(coinRim->gameObject(), "Coin", Color::White(), size("coin"));
    playCoinImage->cornerRadius = size("coin").x * 0.5f;
    playCoinImage->raycastTarget = false;
    layout.Place(RectOf(playCoinImage->gameObject()), "coin");
    const Vec2 emblemSize = size("coin") * 0.7f;
    playCoinEmblem = Ui::CreateImage(playCoinImage->gameObject(), "Emblem", BatteryEmblem::INK, emblemSize);
    playCoinEmblem->raycastTarget = false;
    RectOf(playCoinEmblem->gameObject()).Place({0.5f, 0.5f}, {0, 0}, emblemSize);
    playCoinEmblem->gameObject().SetActive(false);
    playButtonText = LabelOf(playButton);
    if (playButtonText) layout.Place(RectOf(playButtonText->gameObject()), "playButtonText");
    // Shares the button with the price: PlayButtonCostSetup shows either the coin with its number
    // or this sentence.
    playButtonLanguageText = Ui::CreateText(playButton->gameObject(), "Play Label",
                                            RewardLabels::CurrentOr("notEnough", "Not enough coins"), layout.FontSize("playLabelFont"),
                                            size("playLabel"));
    layout.Place(RectOf(playButtonLanguageText->gameObject()), "playLabel");
    playButtonLanguageText->gameObject().SetActive(false);

    universalTag = &Ui::CreateImage(m, "Universal Tag", layout.Colour("universalTag"), size("universalTag"))->gameObject();
    universalTag->GetComponent<Image>()->cornerRadius = size("universalTag").y * 0.5f;
    layout.Place(RectOf(*universalTag), "universalTag");
    Image* uniCoin = Ui::CreateImage(*universalTag, "Universal Coin", ColorManager::CoinColor(BatteryState::Universal),
                                     size("universalCoin"));
    uniCoin->cornerRadius = size("universalCoin").x * 0.5f;
    uniCoin->raycastTarget = false;
    layout.Place(RectOf(uniCoin->gameObject()), "universalCoin");
    universalTagText = Ui::CreateText(*universalTag, "Universal Tag Text", "", layout.FontSize("universalTagFont"),
                                      size("universalTagText"));
    layout.Place(RectOf(universalTagText->gameObject()), "universalTagText");
    universalTag->SetActive(false);

    caseTimerText = Ui::CreateText(m, "Case Timer", "", layout.FontSize("caseTimerFont"), size("caseTimer"));
    caseTimerText->color = layout.Colour("caseTimer");
    layout.Place(RectOf(caseTimerText->gameObject()), "caseTimer");

    backButton = Ui::CreateButton(*prompt, "Pinball Back", "<", size("backShown"), panel, layout.FontSize("backFont"));
    pinballBackAnim = AnimatedUIMovement::Between(*prompt, backButton->gameObject(), layout.Rect("backShown"),
                                                  layout.Rect("backHidden"), SPRING);
    backButton->OnClick.Add([this] { BackToGame(); }, this);

    resetButton = Ui::CreateButton(*prompt, "Pinball Reset", RewardLabels::CurrentOr("resetNow", "Reset Now"), size("resetShown"),
                                   panel, layout.FontSize("resetFont"));
    pinballResetAnim = AnimatedUIMovement::Between(*prompt, resetButton->gameObject(), layout.Rect("resetShown"),
                                                   layout.Rect("resetHidden"), SPRING);
    resetText = LabelOf(resetButton);
    resetButton->OnClick.Add([this] { ReRollAd(); }, this);

    // A canvas of its own, drawn after the cameras, so the window covers the prize preview's model too.
    Canvas* helpCanvas = Ui::CreateCanvas(*root.scene(), "Pinball Help Canvas", HELP_SORTING_ORDER);
    helpButton = HelpButton::Create(*prompt, helpCanvas->gameObject(), "pinballHelp",
                                    {.buttonAnchor = layout.Point("helpButtonAnchor"),
                                     .buttonPos = layout.Point("helpButton"),
                                     .windowPos = layout.Point("helpWindow"),
                                     .windowSize = layout.Point("helpWindowSize")});

    // A press on a case that cannot be paid for does nothing. The flag dates from the last
    // PlayButtonCostSetup, which is why PlayCase checks the wallet once more.
    playButton->OnClick.Add(
        [this] {
            if (playable_) PlayCase();
        },
        this);
}

void PinballUI::Start() {
    started_ = true;
    // The screen is drawn right after the table's camera, so the prize preview's camera draws its model over it.
    if (Canvas* canvas = gameObject().GetComponent<Canvas>()) canvas->renderCamera = Camera::main();
    // Set before ResetTable below, which prepares the models and starts the cycle of previews.
    if (prizePreview) prizePreview->slot = &RectOf(*currentPreviewParent);
    // The controls are invisible and take no touches until PlayCase turns them on, so the pump
    // cannot be pressed from the prompt.
    controlGroup->alpha = 0.0f;
    controlGroup->interactable = false;
    controlGroup->blocksRaycasts = false;
    // In the tutorial there is no way back from here. ShowPrompt tests whether this button is
    // active, so it is not registered with the BackButtonHandler either.
    if (InTutorial()) backButton->gameObject().SetActive(false);
    const DateTime now = PinballCaseManager::Now();
    midnight = NextMidnight(now);
    // CountDown deals new cases up to a second before midnight. A screen started within that
    // second would aim at the midnight just handled and deal again, so it moves on to the next
    // day.
    if (midnight.ticks() - now.ticks() <= DateTime::TICKS_PER_SECOND && midnight.Date() == lastMidnightReached_.Date())
        midnight = midnight.AddDays(1);

    pinballPrompt->alpha = 0.0f;
    pinballPrompt->interactable = false;
    pinballPrompt->blocksRaycasts = false;
    // The panels go to their hidden places before ShowPrompt, so they have somewhere to slide in
    // from.
    pinballMenuAnim->Hide(true);
    pinballBackAnim->Hide(true);
    pinballResetAnim->Hide(true);
    reminderMask->SetFillAmount(0.0f);
    reminderMask->fillOrigin = 0;

    if (PinballController* table = PinballController::instance) {
        table->handPullAnimation = Ref<GameObject>(pullHint_);
        table->tapPumpAnimation = Ref<GameObject>(pumpHint_);
    }
    // The handler is added with `this` as its owner, and OnDestroy removes it by that owner.
    if (PinballController* table = PinballController::instance)
        table->OnPrizeWon.Add([this](Bumper&, const RewardObject& prize) { ShowRewardScreen(prize); }, this);
    // The order matters: SetupTable makes the case copies, ResetTable picks one and fills the menu
    // from it, and ShowPrompt then reveals a menu that is ready.
    SetupTable();
    ResetTable();
    ShowPrompt();
}

void PinballUI::SetupTable() {
    PinballCaseManager* cases = PinballCaseManager::instance;
    if (!cases) {
        Log::Error("PinballUI: no case manager; the table stays empty");
        return;
    }
    // A scene started on its own (or a damaged save) still has cases to play, kept from now on.
    cases->EnsureCases();
    if (SaveManager::instance) SaveManager::instance->Save();

    // A tutorial player who can pay for none of the three easy cases is given 100 green coins, the
    // price of the green case. This comes before the step below that gives the tutorial prizes to
    // the cases the wallet can pay for.
    if (InTutorial() && CurrencyManager::instance) {
        const Currency& wallet = CurrencyManager::instance->Currency;
        bool canPayAny = false;
        for (CaseType type : {CaseType::Green, CaseType::Yellow, CaseType::Red})
            if (const CaseHandler* c = cases->CaseOf(type)) canPayAny = canPayAny || wallet.CanPurchase(c->cost);
        if (!canPayAny) CurrencyManager::instance->AddCurrency(Currency(100, 0, 0, 0), true, true);
    }
    // Runs after EnsureCases, so restored prizes are checked too, and before the tutorial prizes
    // are put in, so those are not exchanged for coins here.
    cases->VerifyOwned();
    // A list set beforehand is kept; the templates fill in just when it is empty.
    if (forcedItemsTutorial.empty()) forcedItemsTutorial = cases->templates.tutorialPrizes;
    if (InTutorial() && CurrencyManager::instance && UnlocksManager::instance) {
        // The pointers made here own nothing, as the catalogue keeps the rewards. An id it does
        // not know is logged and left out, so the forced list can be shorter than the list of ids.
        CasePrizes forced;
        for (const std::string& id : forcedItemsTutorial)
            if (const RewardObject* reward = UnlocksManager::instance->GetUnlockWithID(id))
                forced.push_back(std::shared_ptr<const RewardObject>(std::shared_ptr<const RewardObject>(), reward));
            else
                Log::Warning("PinballUI: the tutorial prize \"{}\" is not in the catalogue", id);
        for (CaseType type : {CaseType::Green, CaseType::Yellow, CaseType::Red})
            if (const CaseHandler* c = cases->CaseOf(type); c && CurrencyManager::instance->Currency.CanPurchase(c->cost))
                cases->ForceGeneratePrizes(PinballCaseManager::ColorOf(type), forced);
        if (SaveManager::instance) SaveManager::instance->Save();
    }

    // This scene's own copies of the four current cases.
    GameObject* parent = gameObject().AddChild("Cases");
    // The entries must stand in the same order as the types in the loop below, because a running
    // index pairs them.
    CaseHandler** copies[] = {&greenCase, &yellowCase, &redCase, &multiCase};
    int i = 0;
    for (CaseType type : {CaseType::Green, CaseType::Yellow, CaseType::Red, CaseType::Multi}) {
        const CaseHandler* current = cases->CaseOf(type);
        // A missing current case still gets an object, named after its type, so the four pointers
        // are set either way.
        GameObject* object = parent->AddChild(current ? current->gameObject().name() : std::string(CaseTypeName(type)));
        auto* copy = object->AddComponent<CaseHandler>();
        if (current) copy->CopyFrom(*current);
        // The type and the obstacle parents are set after CopyFrom, so whatever it copies, the
        // handler ends up with the type of its slot and with parents inside this scene.
        copy->type = type;
        copy->obstacleParent = object->AddChild("Obstacles");
        copy->fakeObstacleParent = object->AddChild("Fake Obstacles");
        object->SetActive(false);
        *copies[i++] = copy;
    }
}

CaseHandler* PinballUI::CaseOfBattery() const {
    switch (TypeOfBattery(LevelManager::CurrentBatteryState())) {
        case CaseType::Yellow: return yellowCase;
        case CaseType::Green: return greenCase;
        default: return redCase;
    }
}

void PinballUI::ResetTable() {
    CaseHandler* chosen = CaseOfBattery();
    if (!chosen) return;
    // The case is created before CreatePromptCase activates it, and the table is reset last, with
    // the case in place.
    chosen->CreateCase();
    CreatePromptCase(chosen);
    if (PinballController* table = PinballController::instance) table->Reset();
}

void PinballUI::ShowPrompt() {
    if (BackButtonHandler::instance && backButton->gameObject().activeSelf()) BackButtonHandler::instance->SetButton(backButton);
    pinballPrompt->alpha = 1.0f;
    pinballPrompt->interactable = true;
    pinballPrompt->blocksRaycasts = true;
    promptScrim->SetActive(true);
    pinballMenuAnim->Show(false);
    pinballBackAnim->Show(false);
    // Without a rewarded video to offer, the reset button stays where Start hid it.
    if (AdsManager::instance && AdsManager::instance->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG))
        pinballResetAnim->Show(false);
    // The lambda gets a copy of the pointer and so does not reach through `this`.
    Image* mask = reminderMask;
    Tween::Value(&mask->gameObject(), 0.0f, 1.0f, FADE_SECONDS, [mask](float f) { mask->SetFillAmount(f); });
}

void PinballUI::CreatePromptCase(CaseHandler* _case) {
    currentCase = _case;
    // The prompt keeps a copy of the prize list, not a view of the manager's. It shares ownership
    // of the coin rewards, so the prizes of a paid round stay alive when CountDown replaces the
    // manager's lists at midnight. For a multi case or a null one the list stays empty.
    prompted_.clear();
    if (_case && _case->type != CaseType::Multi && PinballCaseManager::instance)
        prompted_ = PinballCaseManager::instance->PrizesOf(_case->type);
    for (size_t i = 0; i < prizeButtons.size(); ++i) {
        Toggle* toggle = prizeButtons[i];
        // Old listeners go first, or a second call would leave a toggle previewing the earlier
        // case's prize as well.
        toggle->OnValueChanged.Clear();
        toggle->SetIsOnWithoutNotify(false);
        if (toggle->graphic) toggle->graphic->SetActive(false);
        const RewardObject* prize = i < prompted_.size() ? prompted_[i].get() : nullptr;
        toggle->gameObject().SetActive(prize != nullptr);
        if (!prize) continue;
        // Centres the row for the slots in use: with five prizes the centre is 2, so they stand at
        // -2, -1, 0, 1 and 2 steps of the button width plus 6. An empty slot keeps its place and
        // leaves a gap.
        const float centre = 0.5f * static_cast<float>(std::min(prompted_.size(), prizeButtons.size()) - 1);
        RectTransform& place = RectOf(toggle->gameObject());
        place.SetAnchoredPosition({(static_cast<float>(i) - centre) * (place.sizeDelta().x + 6), place.anchoredPosition().y});
        const bool coins = prize->rewardType() == RewardType::Currency;
        Image* icon = prizeButtonIcons[i];
        // Coins get a disc 50 units wide and other prizes one of 60.
        const float side = coins ? 125.0f * 0.4f : 200.0f * 0.3f;
        RectOf(icon->gameObject()).SetSizeDelta({side, side});
        icon->cornerRadius = side / 2;
        icon->color = CaseHandlerUI::IconColor(*prize);
        // The listener holds a plain pointer; the entry in `prompted_` keeps the prize alive while
        // the toggle can use it.
        toggle->OnValueChanged.Add([this, prize](bool isOn) { PreviewPrize(isOn, prize); }, this);
        if (prizePreview) prizePreview->Prepare(*prize);
    }
    if (caseCard) caseCard->Setup(_case);
    PlayButtonCostSetup();
    if (_case) _case->ActivateCase();
    // An earlier cycle has to end before a new one starts, or the two would switch the toggles
    // against each other. The new one gets its own copy of the prizes.
    StopCoroutine(autoRotateRoutine);
    autoRotateRoutine = StartCoroutine(CyclePreviews(prompted_, 0.0f));
}

// Sets the button's look and `playable_` together. It starts from the look with a price and then
// leaves early when there is no case or no prize, or changes to the refusal text when the wallet
// falls short.
void PinballUI::PlayButtonCostSetup() {
    playCoinRim_->SetActive(true);
    if (playButtonText) {
        playButtonText->fontSize = 56;
        playButtonText->gameObject().SetActive(true);
    }
    playButtonLanguageText->gameObject().SetActive(false);
    // Cleared up front, so the early returns below leave the button without effect.
    playable_ = false;
    if (!currentCase) return;
    if (!HasPrizeLeft()) {
        // Paid, such a round could never be won; the count-down below says when new cases come.
        playButtonLanguageText->SetText(RewardLabels::CurrentOr("noPrizesLeft", "No prizes left"));
        playButtonLanguageText->gameObject().SetActive(true);
        playCoinRim_->SetActive(false);
        if (playButtonText) playButtonText->gameObject().SetActive(false);
        universalTag->SetActive(false);
        return;
    }
    const Currency& price = currentCase->cost;
    playCoinEmblem->gameObject().SetActive(currentCase->type != CaseType::Multi && BatteryEmblem::IsOn());
    if (currentCase->type != CaseType::Multi) {
        const auto colour = PinballCaseManager::ColorOf(currentCase->type);
        playCoinImage->color = ColorManager::CoinColor(colour);
        playCoinEmblem->sprite = BatteryEmblem::Icon(BatteryEmblem::ShapeOf(colour));
        if (playButtonText) playButtonText->SetText(std::to_string(price.GetForState(colour)));
    }
    const Currency wallet = CurrencyManager::instance ? CurrencyManager::instance->Currency : Currency();
    // Universal coins are set to zero on both sides, so the deficit is what the coloured coins
    // lack and universal coins must cover. With a price of 100 green and a wallet of 70 green and
    // 40 universal, 30 are lacking; the case can be paid for and the tag shows 30.
    const Currency shortfall = Currency(wallet.green(), wallet.yellow(), wallet.red(), 0) -
                               Currency(price.green(), price.yellow(), price.red(), 0);
    const int32_t deficit = shortfall.GetDeficitTotal();
    if (wallet.CanPurchase(price)) {
        playable_ = true;
        // A case covered by its own colours hides the tag. A case that cannot be paid for shows it
        // in the warning colour below, with the number of coins lacking.
        universalTag->SetActive(deficit > 0);
        universalTagText->color = Color::White();
    } else {
        playButtonLanguageText->SetText(RewardLabels::CurrentOr("notEnough", "Not enough coins"));
        playButtonLanguageText->gameObject().SetActive(true);
        playCoinRim_->SetActive(false);
        if (playButtonText) playButtonText->gameObject().SetActive(false);
        universalTag->SetActive(true);
        universalTagText->color = ColorManager::lowBatteryColor;
    }
    universalTagText->SetText(std::to_string(deficit));
    if (InTutorial() && PrizeManager::pointTutorialAt) PrizeManager::pointTutorialAt(RectOf(playButton->gameObject()));
}

void PinballUI::PlayCase() {
    CurrencyManager* wallet = CurrencyManager::instance;
    // Tests everything again against the wallet as it is now, since coins may have changed after
    // the button was set up. `paid_` stops a second press from paying twice.
    if (!currentCase || !wallet || paid_ || !HasPrizeLeft() || !wallet->Currency.CanPurchase(currentCase->cost)) return;
    helpButton->Close();
    pinballBackAnim->Hide(false);
    if (BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(backButton);
    if (InTutorial() && TutorialPointer::instance) TutorialPointer::instance->Hide();

    // Keeps what is really taken from the wallet, which may include universal coins in place of
    // coloured ones. OnApplicationQuit gives back this amount and not the price.
    spend = wallet->Currency.GetSpend(currentCase->cost);
    wallet->RemoveCurrency(spend);
    paid_ = true;
    if (AnalyticsManager::instance) AnalyticsManager::instance->StartPinball(std::string(CaseTypeName(currentCase->type)), spend);

    Image* mask = reminderMask;
    mask->fillOrigin = 1;
    // The sweep that opened the prompt may still be running, and two tweens would then write the
    // same fill amount.
    Tween::Cancel(mask->gameObject());
    Tween::Value(&mask->gameObject(), 1.0f, 0.0f, FADE_SECONDS, [mask](float f) { mask->SetFillAmount(f); });
    pinballMenuAnim->Hide(false);
    pinballResetAnim->Hide(false);
    // The cycle is stopped before the preview is hidden; its next step would otherwise bring a
    // preview back during play.
    StopCoroutine(autoRotateRoutine);
    autoRotateRoutine = {};
    HidePreview();
    promptScrim->SetActive(false);
    // The prompt stops taking touches but its alpha stays at 1, so Update goes on counting down to
    // midnight during the round.
    pinballPrompt->interactable = false;
    pinballPrompt->blocksRaycasts = false;
    controlGroup->interactable = true;
    controlGroup->blocksRaycasts = true;
    Tween::Alpha(controlGroup->gameObject(), 1.0f, FADE_SECONDS);
    StartCoroutine(StartPlayAfterDelay());
}

// An empty list also gives false, so a case without prompted prizes cannot be paid for.
bool PinballUI::HasPrizeLeft() const {
    return std::any_of(prompted_.begin(), prompted_.end(), [](const auto& prize) { return prize != nullptr; });
}

Routine PinballUI::StartPlayAfterDelay() {
    // Longer than the 0.15 second fade, so the controls are fully visible when play starts. The
    // controller is looked up after the wait, as it may be gone by then.
    co_await WaitForSeconds(0.25f);
    if (PinballController::instance) PinballController::instance->StartPlay();
}

// Turning a toggle off hides the preview just when no other toggle is on, so a late "off" cannot
// remove the picture of a newer choice.
void PinballUI::PreviewPrize(bool value, const RewardObject* reward) {
    if (value && reward) {
        ShowPreview(*reward);
        return;
    }
    for (Toggle* toggle : prizeButtons)
        if (toggle->isOn()) return;
    HidePreview();
}

void PinballUI::HidePreview() {
    preview->SetActive(false);
    Tween::Cancel(*currentPreviewParent);
    currentPreviewParent->SetActive(false);
    if (prizePreview) prizePreview->Hide();
}

void PinballUI::ShowPreview(const RewardObject& reward) {
    HidePreview();
    // One prize previewed at a time: the toggles behave as a group that may be empty.
    for (size_t i = 0; i < prizeButtons.size(); ++i)
        if (i >= prompted_.size() || prompted_[i].get() != &reward) {
            // The quiet setter avoids a call back into PreviewPrize for the toggles being cleared.
            // A running CyclePreviews finds its toggle off after its wait and ends, so the
            // player's choice stays on show.
            prizeButtons[i]->SetIsOnWithoutNotify(false);
            if (prizeButtons[i]->graphic) prizeButtons[i]->graphic->SetActive(false);
        }
    // Tracks show the record picture of the prize panel; the others a disc in their coin or rarity colour.
    const bool track = reward.rewardType() == RewardType::Track;
    previewIcon->sprite = track ? PrizeModels::TrackSprite() : nullptr;
    previewIcon->cornerRadius = track ? 0.0f : 50.0f;
    previewIcon->color = track ? Color::White() : CaseHandlerUI::IconColor(reward);
    if (const auto* coins = dynamic_cast<const CoinRewardObject*>(&reward))
        previewText->SetText("x" + std::to_string(coins->amount));
    else
        previewText->SetText(reward.RewardName());
    // Update turns the icon a little in each frame, so a new prize starts again facing the player.
    previewIcon->gameObject().transform().SetLocalRotation(Quat(1, 0, 0, 0));
    currentPreviewParent->SetActive(true);
    preview->SetActive(true);
    // Model and flat picture exclude each other: without a preview stage, or for a prize Show has
    // no model for, the picture is used.
    const bool model = prizePreview && prizePreview->Show(reward);
    previewIcon->gameObject().SetActive(!model);
}

// The prizes are taken by value, because the coroutine sleeps between steps and a reference could
// point to a list that has changed or gone. A start delay gives the player time to choose first; a
// choice made by then ends the cycle.
Routine PinballUI::CyclePreviews(CasePrizes targetPrizes, float startDelay) {
    if (startDelay > 0) {
        co_await WaitForSeconds(startDelay);
        for (Toggle* toggle : prizeButtons)
            if (toggle->isOn()) co_return;
    }
    // Only slots with a prize take part; a case whose slots are all empty or claimed has nothing to cycle.
    std::vector<Toggle*> shown;
    // Both limits are needed, as a case may hold more or fewer prizes than there are buttons.
    for (size_t i = 0; i < targetPrizes.size() && i < prizeButtons.size(); ++i)
        if (targetPrizes[i]) shown.push_back(prizeButtons[i]);
    // Without this the endless loop below would have nothing to wait on and would hang the frame.
    if (shown.empty()) co_return;
    while (true) {
        for (Toggle* toggle : shown) {
            // This setter does notify, which leads through PreviewPrize to ShowPreview, and that
            // switches the previous toggle off.
            toggle->SetIsOn(true);
            co_await WaitForSeconds(PREVIEW_SECONDS);
            // A toggle found off after the wait means the player chose another prize or closed the
            // preview, so the cycle ends for good.
            if (!toggle->isOn()) co_return;
        }
    }
}

void PinballUI::Update() {
    // A picture turns on its own; a model turns on the preview stage, drawn into the slot's rectangle, so the slot
    // itself never turns (turned, its rectangle on the screen narrows to a line).
    if (previewIcon->gameObject().activeInHierarchy()) {
        Transform& t = previewIcon->gameObject().transform();
        // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of
        // 1/60 second turns the picture by 1.2 degrees.
        t.SetLocalRotation(t.localRotation() * QuatFromEuler(Vec3(0, PREVIEW_TURN_DEGREES_PER_SECOND * Time::deltaTime(), 0)));
    }
    if (pinballPrompt->alpha > 0.0f) CountDown();
}

void PinballUI::CountDown() {
    const DateTime now = PinballCaseManager::Now();
    const int64_t remaining = midnight.ticks() - now.ticks();
    // Acts when less than a whole second is left, so the last time shown is 00 : 00 : 01.
    if (remaining < DateTime::TICKS_PER_SECOND) {
        // Remembered for the check in Start. Moving `midnight` on a day right away keeps the next
        // frame from dealing cases again when a paid round prevents the reload.
        lastMidnightReached_ = midnight;
        midnight = midnight.AddDays(1);
        if (PinballCaseManager::instance) PinballCaseManager::instance->GenerateNewCases();
        if (SaveManager::instance) SaveManager::instance->Save();
        // A paid round plays on with the prizes on the table; the new cases come with the next round.
        if (!roundPaid()) LoadScene("Pinball");
        return;
    }
    // The text changes once a second and is built in a buffer that keeps its room, so the screen's idle
    // frames allocate nothing.
    const int64_t second = remaining / DateTime::TICKS_PER_SECOND;
    // Leaves the text alone until another whole second has passed, so most frames end here.
    if (second == countdownShownSecond_) return;
    countdownShownSecond_ = second;
    if (countdownPrefix_.empty()) countdownPrefix_ = RewardLabels::CurrentOr("nextResetTimer", "New cases in") + "\n";
    countdownText_.assign(countdownPrefix_);
    AppendRemaining(countdownText_, remaining);
    caseTimerText->SetText(countdownText_);
}

void PinballUI::ReRollAd() {
    // Without an ads manager the request takes the same path as an ad that failed.
    if (!AdsManager::instance) {
        ReRollAdCallback(false);
        return;
    }
    // The answer may come after this screen is gone, so the callback looks the screen up instead
    // of capturing `this`, and does nothing when there is none.
    AdsManager::instance->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, [](bool validated) {
        if (PinballUI::instance) PinballUI::instance->ReRollAdCallback(validated);
    });
}

void PinballUI::ReRollAdCallback(bool validated) {
    if (LoadingManager::instance) LoadingManager::instance->StopMiniLoad();
    // A round may have been paid for while the ad was running. The cases then stay as they are,
    // because a reload would throw away that round.
    if (validated && !roundPaid()) {
        if (PinballCaseManager::instance) PinballCaseManager::instance->GenerateNewCases();
        if (SaveManager::instance) SaveManager::instance->Save();
        LoadScene("Pinball");
    } else if (!validated && resetText) {
        resetText->SetText("Failed Load");
    }
    // The sound is turned back on and the ad reported for both outcomes.
    if (AudioManager::instance) {
        AudioManager::instance->ToggleMuteBGMAudio(false);
        AudioManager::instance->ToggleMuteSFXAudio(false);
    }
    if (AnalyticsManager::instance) {
        AnalyticsManager::instance->AdResetPinball(validated);
        AnalyticsManager::instance->EndAd(validated);
    }
}

void PinballUI::ShowRewardScreen(const RewardObject& _reward) {
    // The first prize of a round counts; a later hit on another bumper changes nothing.
    if (prizeReceived) return;
    prizeReceived = true;
    if (PinballController* table = PinballController::instance)
        if (table->pump) table->pump->HideAllBalls();
    if (AnalyticsManager::instance && currentCase)
        AnalyticsManager::instance->EndPinball(std::string(CaseTypeName(currentCase->type)), _reward.GetEnglishRewardName());

    // The bumper's prize is one of the case's; keep the list's hold on it while the panel shows it.
    std::shared_ptr<const RewardObject> shown;
    for (const auto& prize : prompted_)
        if (prize.get() == &_reward) shown = prize;
    if (!shown) shown = PrizeManager::Borrow(&_reward);

    const LanguageController* labels = LanguageController::instance;
    const std::string continueText = RewardLabels::CurrentOr(labels ? labels->continueLabel : "Continue", "Continue");
    std::vector<PrizeButton> buttons;
    if (InTutorial()) {
        // The step moves on and is saved before the panel opens, so a player who quits there does
        // not repeat the pinball part. InTutorial answers false from here on.
        if (SaveData* save = Save()) save->tutorialStep = TutorialStep::CharacterSelectStart;
        if (SaveManager::instance) SaveManager::instance->Save();
        buttons.push_back({[] {
                               if (PinballUI::instance) PinballUI::instance->BackToGame();
                           },
                           continueText});
    } else {
        // The button looks the screen up when pressed, so it is harmless if the screen has gone by
        // then.
        buttons.push_back({[] {
                               if (PinballUI::instance) PinballUI::instance->RestartPinball();
                           },
                           continueText});
        // Coins cannot be equipped, so they get neither this button nor a screenshot.
        if (_reward.rewardType() != RewardType::Currency) {
            buttons.push_back({[] {
                                   if (PrizeManager::instance) PrizeManager::instance->EquipButton();
                               },
                               RewardLabels::CurrentOr(labels ? labels->equipLabel : "equip", "Equip"), 1});
            StartCoroutine(ScreenshotAfterDelay());
        }
    }
    if (PrizeManager::instance)
        PrizeManager::instance->Show({.buttons = std::move(buttons), .rewards = {shown}});
    else
        Log::Error("PinballUI: no prize panel in the scene; the prize \"{}\" cannot be shown", _reward.unlockId);
}

Routine PinballUI::ScreenshotAfterDelay() {
    // The coroutine is started before the panel is shown; the wait puts the capture at a time when
    // it is open.
    co_await WaitForSeconds(1.5f);
    if (sharingPrizeScript) sharingPrizeScript->CaptureScreenshot();
}

void PinballUI::RestartPinball() {
    if (PrizeManager::instance) PrizeManager::instance->Hide(false);
    LoadScene("Pinball");
}

void PinballUI::BackToGame() {
    if (PrizeManager::instance) PrizeManager::instance->Hide(false);
    LoadScene("Main");
}

// Without a loading manager the engine loads the scene directly, after checking that the name is
// registered; an unknown name is logged and the current scene stays.
void PinballUI::LoadScene(const char* name) {
    if (LoadingManager::instance) {
        LoadingManager::instance->LoadScene(name, true, false);
    } else if (Engine* engine = Engine::current()) {
        if (SceneManager::HasScene(name))
            engine->scenes().LoadScene(name);
        else
            Log::Warning("PinballUI: the scene \"{}\" is not in this build", name);
    }
}

// Gives the coins back when the app closes in the middle of a round. The test for an active case
// limits this to a round still on the table, and without a currency manager nothing is changed.
void PinballUI::OnApplicationQuit() {
    const PinballController* table = PinballController::instance;
    if (!roundPaid() || !table || !table->HasActiveCase() || !CurrencyManager::instance) return;
    CurrencyManager::instance->AddCurrency(spend, true, true);
    // Cleared along with the refund, so the same coins are not handed back twice; the save that
    // follows keeps the refund past the end of the app.
    paid_ = false;
    if (SaveManager::instance) SaveManager::instance->Save();
}

// The table holds a handler that captures this screen, and the back handler may hold its button.
// Both are taken back here, or they would be left pointing at destroyed objects.
void PinballUI::OnDestroy() {
    if (PinballController::instance) PinballController::instance->OnPrizeWon.RemoveOwner(this);
    if (BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(backButton);
}

}  // namespace zk
