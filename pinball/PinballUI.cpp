#include "pinball/PinballUI.h"

#include "customisation/ColorManager.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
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
#include "platform/ui/Button.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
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

constexpr Color PANEL{0.07f, 0.09f, 0.16f, 0.94f};
constexpr Color SCRIM{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color COIN_RIM{0.05f, 0.06f, 0.11f, 1.0f};
constexpr float FADE_SECONDS = 0.15f;
/// Above the screen's canvas, below the prize panel and the tutorial's hand.
constexpr int HELP_SORTING_ORDER = 5;
constexpr float PREVIEW_TURN_DEGREES_PER_SECOND = 72.0f;

SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

bool InTutorial() {
    const SaveData* save = Save();
    return save && save->tutorialStep == TutorialStep::Pinball;
}

std::string Localised(const std::string& label, const std::string& fallback) {
    if (!LanguageController::instance) return fallback;
    std::string text = LanguageController::instance->GetStringByLabel(label);
    return text.empty() ? fallback : text;
}

Text* LabelOf(Button* button) {
    GameObject* label = button ? button->gameObject().Find("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

// The pinball screen's panels spring out a little past their place.
const SlideStyle SPRING{.time = 0.3f, .ease = Ease::OutBack};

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

void PinballUI::AppendRemaining(std::string& text, int64_t ticks) {
    const int64_t seconds = std::max<int64_t>(ticks, 0) / DateTime::TICKS_PER_SECOND;
    fmt::format_to(std::back_inserter(text), "{:02} : {:02} : {:02}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

DateTime PinballUI::NextMidnight(const DateTime& now) {
    const int64_t intoDay = now.ticks() % DateTime::TICKS_PER_DAY;
    const int64_t wholeSeconds = intoDay - intoDay % DateTime::TICKS_PER_SECOND;
    return {now.ticks() + DateTime::TICKS_PER_DAY - wholeSeconds, now.kind()};
}

void PinballUI::Awake() {
    RegisterInstance();
    Build();
}

void PinballUI::Build() {
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    root.AddComponent<Canvas>()->sortingOrder = 4;

    // In-play controls: the pump, over the table's pump at the bottom left, clear of the launch lane so a finger on
    // the plunger is never taken by the button; the flippers answer to the screen halves behind it.
    GameObject* controls = Ui::CreateElement(root, "Controls");
    RectOf(*controls).Stretch();
    controlGroup = controls->AddComponent<CanvasGroup>();
    pumpButton = Ui::CreateButton(*controls, "Pump Button", Localised("pinballPump", "Pump"), {130, 130},
                                  ColorManager::middleBatteryColor, 28);
    Image* pumpImage = pumpButton->gameObject().GetComponent<Image>();
    if (pumpImage) pumpImage->cornerRadius = 65;
    RectOf(pumpButton->gameObject()).Place({0, 0}, {80, 100}, {130, 130});
    if (Text* pumpLabel = LabelOf(pumpButton)) {
        pumpLabel->wrap = false;
        pumpLabel->bestFit = true;
        pumpLabel->maxSize = 28;
        RectOf(pumpLabel->gameObject()).SetSizeDelta({112, 60});
    }
    auto* pumpEvents = pumpButton->gameObject().AddComponent<PointerEvents>();
    pumpEvents->onPointerDown.Add([](const PointerEventData&) {
        if (PinballController::instance && PinballController::instance->pump) PinballController::instance->pump->Pump();
    }, this);
    pumpEvents->onPointerUp.Add([](const PointerEventData&) {
        if (PinballController::instance && PinballController::instance->pump) PinballController::instance->pump->ReleasePump();
    }, this);

    // Hints the table shows and hides: how to launch while the ball waits on the plunger, then tap the pump.
    // Neither takes touches, so the drag that launches may start on them.
    GameObject* pullHint = Ui::CreateElement(*controls, "Launch Hint");
    RectOf(*pullHint).Place({1, 0}, {-150, 300}, {280, 100});
    Image* launchPill = Ui::CreateImage(*pullHint, "Launch Hint Back", Color(0.05f, 0.06f, 0.11f, 0.8f), {200, 96});
    launchPill->cornerRadius = 20;
    launchPill->raycastTarget = false;
    RectOf(launchPill->gameObject()).Place({0, 0.5f}, {100, 0}, {200, 96});
    launchHintText = Ui::CreateText(*pullHint, "Launch Hint Text", Localised("pinballLaunchHint", "Drag down and let go to launch"), 24,
                                    {184, 90});
    launchHintText->wrap = true;
    launchHintText->bestFit = true;
    launchHintText->maxSize = 24;
    RectOf(launchHintText->gameObject()).Place({0, 0.5f}, {100, 0}, {184, 90});
    // The arrow runs down the launch lane, the way the finger goes.
    Text* arrow = Ui::CreateText(*pullHint, "Launch Hint Arrow", "\u25BC", 56, {70, 70});
    RectTransform& arrowPlace = RectOf(arrow->gameObject());
    arrowPlace.Place({1, 0.5f}, {-35, 20}, {70, 70});
    Tween::Value(&arrow->gameObject(), 20.0f, -90.0f, 0.8f, [&arrowPlace, arrow](float y) {
        arrowPlace.SetAnchoredPosition({arrowPlace.anchoredPosition().x, y});
        arrow->color.a = std::clamp((y + 90.0f) / 60.0f, 0.0f, 1.0f);
    }).SetEase(Ease::InSine).SetRepeat(-1);
    pullHint->SetActive(false);
    pullHint_ = pullHint;
    Image* pumpHint = Ui::CreateImage(*controls, "Pump Hint", Color(1, 1, 1, 0.35f), {160, 160});
    pumpHint->cornerRadius = 80;
    pumpHint->raycastTarget = false;
    RectOf(pumpHint->gameObject()).Place({0, 0}, {80, 100}, {160, 160});
    pumpHint->gameObject().SetSiblingIndex(0);
    Tween::Scale(pumpHint->gameObject(), Vec3(1.15f), 0.5f).SetEase(Ease::InOutSine).SetRepeat(-1).SetPingPong();
    pumpHint->gameObject().SetActive(false);
    pumpHint_ = &pumpHint->gameObject();

    // The prompt: a dimmer, the menu revealed by a radial mask, the back and the reset buttons.
    GameObject* prompt = Ui::CreateElement(root, "Pinball Prompt");
    RectOf(*prompt).Stretch();
    pinballPrompt = prompt->AddComponent<CanvasGroup>();
    promptScrim = &Ui::CreatePanel(*prompt, "Prompt Scrim", SCRIM)->gameObject();

    reminderMask = Ui::CreateImage(*prompt, "Reminder Mask", Color(1, 1, 1, 0.0f), {520, 710});
    reminderMask->type = Image::Type::Filled;
    reminderMask->fillMethod = Image::FillMethod::Radial360;
    reminderMask->raycastTarget = false;
    RectOf(reminderMask->gameObject()).Place({0.5f, 0.5f}, {0, -130}, {520, 710});

    Image* menu = Ui::CreateImage(*prompt, "Pinball Menu", PANEL, {500, 680});
    menu->cornerRadius = 28;
    pinballMenuAnim = AnimatedUIMovement::Between(*prompt, menu->gameObject(), {.anchor = {0.5f, 0.5f}, .position = {0, -130}, .size = {500, 680}},
        {.anchor = {0.5f, 0.5f}, .position = {0, -1100}, .size = {500, 680}}, SPRING);
    GameObject& m = menu->gameObject();

    Text* title = Ui::CreateText(m, "Title", Localised("pinballPrompt", "Open a case in Pinball!"), 36, {460, 60});
    RectOf(title->gameObject()).Place({0.5f, 1}, {0, -36}, {460, 50});

    caseCard = CaseHandlerUI::Create(m, "Case Card", {460, 190});
    RectOf(caseCard->gameObject()).Place({0.5f, 1}, {0, -160}, {460, 190});

    // The preview of the chosen prize, above the row of prize toggles.
    preview = Ui::CreateElement(m, "Preview");
    RectOf(*preview).Place({0.5f, 1}, {0, -320}, {460, 100});
    currentPreviewParent = Ui::CreateElement(*preview, "Preview Parent");
    RectOf(*currentPreviewParent).Place({0.5f, 0.5f}, {-140, 0}, {130, 130});
    previewIcon = Ui::CreateImage(*currentPreviewParent, "Preview Icon", Color::White(), {100, 100});
    previewIcon->cornerRadius = 50;
    previewIcon->raycastTarget = false;
    previewText = Ui::CreateText(*preview, "Preview Text", "", 30, {300, 100});
    previewText->alignment = TextAnchor::MiddleLeft;
    RectOf(previewText->gameObject()).Place({0.5f, 0.5f}, {70, 0}, {300, 100});
    preview->SetActive(false);

    const float slot = 76.0f;
    for (int i = 0; i < CaseHandlerUI::PRIZE_SLOTS; ++i) {
        Image* back = Ui::CreateImage(m, "Prize Button " + std::to_string(i), Color(1, 1, 1, 0.12f), {slot, slot});
        back->cornerRadius = 14;
        RectOf(back->gameObject()).Place({0.5f, 1}, {(static_cast<float>(i) - 2.5f) * (slot + 6), -420}, {slot, slot});
        auto* toggle = back->gameObject().AddComponent<Toggle>();
        Image* check = Ui::CreateImage(back->gameObject(), "Selected", Color(1, 1, 1, 0.35f), {slot, slot});
        check->cornerRadius = 14;
        check->raycastTarget = false;
        toggle->graphic = &check->gameObject();
        toggle->SetIsOnWithoutNotify(false);
        check->gameObject().SetActive(false);
        Image* icon = Ui::CreateImage(back->gameObject(), "Icon", Color::White(), {slot - 16, slot - 16});
        icon->cornerRadius = (slot - 16) / 2;
        icon->raycastTarget = false;
        prizeButtons.push_back(toggle);
        prizeButtonIcons.push_back(icon);
        back->gameObject().SetActive(false);
    }

    playButton = Ui::CreateButton(m, "Play Button", "", {300, 96}, ColorManager::highBatteryColor, 56);
    RectOf(playButton->gameObject()).Place({0.5f, 0}, {0, 100}, {300, 96});
    // A dark rim round the coin, so a coin of the button's own colour still reads on it.
    Image* coinRim = Ui::CreateImage(playButton->gameObject(), "Coin Rim", COIN_RIM, {68, 68});
    coinRim->cornerRadius = 34;
    coinRim->raycastTarget = false;
    RectOf(coinRim->gameObject()).Place({0.5f, 0.5f}, {-70, 0}, {68, 68});
    playCoinRim_ = &coinRim->gameObject();
    playCoinImage = Ui::CreateImage(coinRim->gameObject(), "Coin", Color::White(), {52, 52});
    playCoinImage->cornerRadius = 26;
    playCoinImage->raycastTarget = false;
    RectOf(playCoinImage->gameObject()).Place({0.5f, 0.5f}, {0, 0}, {52, 52});
    playButtonText = LabelOf(playButton);
    if (playButtonText) RectOf(playButtonText->gameObject()).Place({0.5f, 0.5f}, {40, 0}, {170, 90});
    playButtonLanguageText = Ui::CreateText(playButton->gameObject(), "Play Label", Localised("notEnough", "Not enough coins"), 30, {280, 90});
    playButtonLanguageText->gameObject().SetActive(false);

    universalTag = &Ui::CreateImage(m, "Universal Tag", Color(0, 0, 0, 0.6f), {190, 44})->gameObject();
    universalTag->GetComponent<Image>()->cornerRadius = 22;
    RectOf(*universalTag).Place({0.5f, 0}, {0, 190}, {190, 44});
    Image* uniCoin = Ui::CreateImage(*universalTag, "Universal Coin", CaseHandlerUI::CoinColor(-1), {30, 30});
    uniCoin->cornerRadius = 15;
    uniCoin->raycastTarget = false;
    RectOf(uniCoin->gameObject()).Place({0.5f, 0.5f}, {-60, 0}, {30, 30});
    universalTagText = Ui::CreateText(*universalTag, "Universal Tag Text", "", 26, {120, 40});
    RectOf(universalTagText->gameObject()).Place({0.5f, 0.5f}, {20, 0}, {120, 40});
    universalTag->SetActive(false);

    caseTimerText = Ui::CreateText(m, "Case Timer", "", 24, {440, 70});
    caseTimerText->color = Color(0.8f, 0.85f, 0.95f, 1);
    RectOf(caseTimerText->gameObject()).Place({0.5f, 0}, {0, 26}, {440, 56});

    backButton = Ui::CreateButton(*prompt, "Pinball Back", "<", {100, 90}, PANEL, 44);
    pinballBackAnim = AnimatedUIMovement::Between(*prompt, backButton->gameObject(), {.anchor = {0, 1}, .position = {70, -120}, .size = {100, 90}},
        {.anchor = {0, 1}, .position = {-120, -120}, .size = {100, 90}}, SPRING);
    backButton->onClick.Add([this] { BackToGame(); }, this);

    resetButton = Ui::CreateButton(*prompt, "Pinball Reset", Localised("resetNow", "Reset Now"), {220, 90}, PANEL, 28);
    pinballResetAnim = AnimatedUIMovement::Between(*prompt, resetButton->gameObject(), {.anchor = {1, 1}, .position = {-130, -120}, .size = {220, 90}},
        {.anchor = {1, 1}, .position = {160, -120}, .size = {220, 90}}, SPRING);
    resetText = LabelOf(resetButton);
    resetButton->onClick.Add([this] { ReRollAd(); }, this);

    // A canvas of its own, drawn after the cameras, so the window covers the prize preview's model too.
    Canvas* helpCanvas = Ui::CreateCanvas(*root.scene(), "Pinball Help Canvas", HELP_SORTING_ORDER);
    helpButton = HelpButton::Create(*prompt, helpCanvas->gameObject(), "pinballHelp",
                                    {.buttonAnchor = {0, 1}, .buttonPos = {170, -120}, .windowPos = {0, 40}, .windowSize = {470, 360}});

    playButton->onClick.Add([this] {
        if (playable_) PlayCase();
    }, this);
}

void PinballUI::Start() {
    started_ = true;
    // The screen is drawn right after the table's camera, so the prize preview's camera draws its model over it.
    if (Canvas* canvas = gameObject().GetComponent<Canvas>()) canvas->renderCamera = Camera::main();
    if (prizePreview) prizePreview->slot = &RectOf(*currentPreviewParent);
    controlGroup->alpha = 0.0f;
    controlGroup->interactable = false;
    controlGroup->blocksRaycasts = false;
    if (InTutorial()) backButton->gameObject().SetActive(false);
    const DateTime now = PinballCaseManager::Now();
    midnight = NextMidnight(now);
    if (midnight.ticks() - now.ticks() <= DateTime::TICKS_PER_SECOND && midnight.Date() == lastMidnightReached_.Date())
        midnight = midnight.AddDays(1);

    pinballPrompt->alpha = 0.0f;
    pinballPrompt->interactable = false;
    pinballPrompt->blocksRaycasts = false;
    pinballMenuAnim->Hide(true);
    pinballBackAnim->Hide(true);
    pinballResetAnim->Hide(true);
    reminderMask->SetFillAmount(0.0f);
    reminderMask->fillOrigin = 0;

    if (PinballController* table = PinballController::instance) {
        table->handPullAnimation = Ref<GameObject>(pullHint_);
        table->tapPumpAnimation = Ref<GameObject>(pumpHint_);
    }
    if (PinballController* table = PinballController::instance)
        table->onPrizeWon.Add([this](Bumper&, const RewardObject& prize) { ShowRewardScreen(prize); }, this);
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

    if (InTutorial() && CurrencyManager::instance) {
        const Currency& wallet = CurrencyManager::instance->Currency;
        bool canPayAny = false;
        for (CaseType type : {CaseType::Green, CaseType::Yellow, CaseType::Red})
            if (const CaseHandler* c = cases->CaseOf(type)) canPayAny = canPayAny || wallet.CanPurchase(c->cost);
        if (!canPayAny) CurrencyManager::instance->AddCurrency(Currency(100, 0, 0, 0), true, true);
    }
    cases->VerifyOwned();
    if (forcedItemsTutorial.empty()) forcedItemsTutorial = cases->templates.tutorialPrizes;
    if (InTutorial() && CurrencyManager::instance && UnlocksManager::instance) {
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
    CaseHandler** copies[] = {&greenCase, &yellowCase, &redCase, &multiCase};
    int i = 0;
    for (CaseType type : {CaseType::Green, CaseType::Yellow, CaseType::Red, CaseType::Multi}) {
        const CaseHandler* current = cases->CaseOf(type);
        GameObject* object = parent->AddChild(current ? current->gameObject().name() : std::string(CaseTypeName(type)));
        auto* copy = object->AddComponent<CaseHandler>();
        if (current) copy->CopyFrom(*current);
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
    if (AdsManager::instance && AdsManager::instance->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG))
        pinballResetAnim->Show(false);
    Image* mask = reminderMask;
    Tween::Value(&mask->gameObject(), 0.0f, 1.0f, FADE_SECONDS, [mask](float f) { mask->SetFillAmount(f); });
}

void PinballUI::CreatePromptCase(CaseHandler* _case) {
    currentCase = _case;
    prompted_.clear();
    if (_case && _case->type != CaseType::Multi && PinballCaseManager::instance)
        prompted_ = PinballCaseManager::instance->PrizesOf(_case->type);
    for (size_t i = 0; i < prizeButtons.size(); ++i) {
        Toggle* toggle = prizeButtons[i];
        toggle->onValueChanged.Clear();
        toggle->SetIsOnWithoutNotify(false);
        if (toggle->graphic) toggle->graphic->SetActive(false);
        const RewardObject* prize = i < prompted_.size() ? prompted_[i].get() : nullptr;
        toggle->gameObject().SetActive(prize != nullptr);
        if (!prize) continue;
        const float centre = 0.5f * static_cast<float>(std::min(prompted_.size(), prizeButtons.size()) - 1);
        RectTransform& place = RectOf(toggle->gameObject());
        place.SetAnchoredPosition({(static_cast<float>(i) - centre) * (place.sizeDelta().x + 6), place.anchoredPosition().y});
        const bool coins = prize->rewardType() == RewardType::Currency;
        Image* icon = prizeButtonIcons[i];
        const float side = coins ? 125.0f * 0.4f : 200.0f * 0.3f;
        RectOf(icon->gameObject()).SetSizeDelta({side, side});
        icon->cornerRadius = side / 2;
        icon->color = CaseHandlerUI::IconColor(*prize);
        toggle->onValueChanged.Add([this, prize](bool isOn) { PreviewPrize(isOn, prize); }, this);
        if (prizePreview) prizePreview->Prepare(*prize);
    }
    if (caseCard) caseCard->Setup(_case);
    PlayButtonCostSetup();
    if (_case) _case->ActivateCase();
    StopCoroutine(autoRotateRoutine);
    autoRotateRoutine = StartCoroutine(CyclePreviews(prompted_, 0.0f));
}

void PinballUI::PlayButtonCostSetup() {
    playCoinRim_->SetActive(true);
    if (playButtonText) {
        playButtonText->fontSize = 56;
        playButtonText->gameObject().SetActive(true);
    }
    playButtonLanguageText->gameObject().SetActive(false);
    playable_ = false;
    if (!currentCase) return;
    if (!HasPrizeLeft()) {
        // Paid, such a round could never be won; the count-down below says when new cases come.
        playButtonLanguageText->SetText(Localised("noPrizesLeft", "No prizes left"));
        playButtonLanguageText->gameObject().SetActive(true);
        playCoinRim_->SetActive(false);
        if (playButtonText) playButtonText->gameObject().SetActive(false);
        universalTag->SetActive(false);
        return;
    }
    const Currency& price = currentCase->cost;
    if (currentCase->type != CaseType::Multi) {
        const auto colour = PinballCaseManager::ColorOf(currentCase->type);
        playCoinImage->color = CaseHandlerUI::CoinColor(static_cast<int>(colour));
        if (playButtonText) playButtonText->SetText(std::to_string(price.GetForState(colour)));
    }
    const Currency wallet = CurrencyManager::instance ? CurrencyManager::instance->Currency : Currency();
    const Currency shortfall = Currency(wallet.green(), wallet.yellow(), wallet.red(), 0) -
                               Currency(price.green(), price.yellow(), price.red(), 0);
    const int32_t deficit = shortfall.GetDeficitTotal();
    if (wallet.CanPurchase(price)) {
        playable_ = true;
        universalTag->SetActive(deficit > 0);
        universalTagText->color = Color::White();
    } else {
        playButtonLanguageText->SetText(Localised("notEnough", "Not enough coins"));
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
    if (!currentCase || !wallet || paid_ || !HasPrizeLeft() || !wallet->Currency.CanPurchase(currentCase->cost)) return;
    helpButton->Close();
    pinballBackAnim->Hide(false);
    if (BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(backButton);
    if (InTutorial() && TutorialPointer::instance) TutorialPointer::instance->Hide();

    spend = wallet->Currency.GetSpend(currentCase->cost);
    wallet->RemoveCurrency(spend);
    paid_ = true;
    if (AnalyticsManager::instance) AnalyticsManager::instance->StartPinball(std::string(CaseTypeName(currentCase->type)), spend);

    Image* mask = reminderMask;
    mask->fillOrigin = 1;
    Tween::Cancel(mask->gameObject());
    Tween::Value(&mask->gameObject(), 1.0f, 0.0f, FADE_SECONDS, [mask](float f) { mask->SetFillAmount(f); });
    pinballMenuAnim->Hide(false);
    pinballResetAnim->Hide(false);
    StopCoroutine(autoRotateRoutine);
    autoRotateRoutine = {};
    HidePreview();
    promptScrim->SetActive(false);
    pinballPrompt->interactable = false;
    pinballPrompt->blocksRaycasts = false;
    controlGroup->interactable = true;
    controlGroup->blocksRaycasts = true;
    Tween::Alpha(controlGroup->gameObject(), 1.0f, FADE_SECONDS);
    StartCoroutine(StartPlayAfterDelay());
}

bool PinballUI::HasPrizeLeft() const {
    return std::any_of(prompted_.begin(), prompted_.end(), [](const auto& prize) { return prize != nullptr; });
}

Routine PinballUI::StartPlayAfterDelay() {
    co_await WaitForSeconds(0.25f);
    if (PinballController::instance) PinballController::instance->StartPlay();
}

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
    previewIcon->gameObject().transform().SetLocalRotation(Quat(1, 0, 0, 0));
    currentPreviewParent->SetActive(true);
    preview->SetActive(true);
    const bool model = prizePreview && prizePreview->Show(reward);
    previewIcon->gameObject().SetActive(!model);
}

Routine PinballUI::CyclePreviews(CasePrizes targetPrizes, float startDelay) {
    if (startDelay > 0) {
        co_await WaitForSeconds(startDelay);
        for (Toggle* toggle : prizeButtons)
            if (toggle->isOn()) co_return;
    }
    // Only slots with a prize take part; a case whose slots are all empty or claimed has nothing to cycle.
    std::vector<Toggle*> shown;
    for (size_t i = 0; i < targetPrizes.size() && i < prizeButtons.size(); ++i)
        if (targetPrizes[i]) shown.push_back(prizeButtons[i]);
    if (shown.empty()) co_return;
    while (true) {
        for (Toggle* toggle : shown) {
            toggle->SetIsOn(true);
            co_await WaitForSeconds(PREVIEW_SECONDS);
            if (!toggle->isOn()) co_return;
        }
    }
}

void PinballUI::Update() {
    // A picture turns on its own; a model turns on the preview stage, drawn into the slot's rectangle, so the slot
    // itself never turns (turned, its rectangle on the screen narrows to a line).
    if (previewIcon->gameObject().activeInHierarchy()) {
        Transform& t = previewIcon->gameObject().transform();
        t.SetLocalRotation(t.localRotation() * QuatFromEuler(Vec3(0, PREVIEW_TURN_DEGREES_PER_SECOND * Time::deltaTime(), 0)));
    }
    if (pinballPrompt->alpha > 0.0f) CountDown();
}

void PinballUI::CountDown() {
    const DateTime now = PinballCaseManager::Now();
    const int64_t remaining = midnight.ticks() - now.ticks();
    if (remaining < DateTime::TICKS_PER_SECOND) {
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
    if (second == countdownShownSecond_) return;
    countdownShownSecond_ = second;
    if (countdownPrefix_.empty()) countdownPrefix_ = Localised("nextResetTimer", "New cases in") + "\n";
    countdownText_.assign(countdownPrefix_);
    AppendRemaining(countdownText_, remaining);
    caseTimerText->SetText(countdownText_);
}

void PinballUI::ReRollAd() {
    if (!AdsManager::instance) {
        ReRollAdCallback(false);
        return;
    }
    AdsManager::instance->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, [](bool validated) {
        if (PinballUI::instance) PinballUI::instance->ReRollAdCallback(validated);
    });
}

void PinballUI::ReRollAdCallback(bool validated) {
    if (LoadingManager::instance) LoadingManager::instance->StopMiniLoad();
    if (validated && !roundPaid()) {
        if (PinballCaseManager::instance) PinballCaseManager::instance->GenerateNewCases();
        if (SaveManager::instance) SaveManager::instance->Save();
        LoadScene("Pinball");
    } else if (!validated && resetText) {
        resetText->SetText("Failed Load");
    }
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
    const std::string continueText = Localised(labels ? labels->continueLabel : "Continue", "Continue");
    std::vector<std::function<void()>> actions;
    std::vector<std::string> texts;
    std::vector<int> animations;
    if (InTutorial()) {
        if (SaveData* save = Save()) save->tutorialStep = TutorialStep::CharacterSelectStart;
        if (SaveManager::instance) SaveManager::instance->Save();
        actions.push_back([] {
            if (PinballUI::instance) PinballUI::instance->BackToGame();
        });
        texts.push_back(continueText);
        animations.push_back(-1);
    } else {
        actions.push_back([] {
            if (PinballUI::instance) PinballUI::instance->RestartPinball();
        });
        texts.push_back(continueText);
        animations.push_back(-1);
        if (_reward.rewardType() != RewardType::Currency) {
            actions.push_back([] {
                if (PrizeManager::instance) PrizeManager::instance->EquipButton();
            });
            texts.push_back(Localised(labels ? labels->equipLabel : "equip", "Equip"));
            animations.push_back(1);
            StartCoroutine(ScreenshotAfterDelay());
        }
    }
    if (PrizeManager::instance)
        PrizeManager::instance->Show(std::move(actions), std::move(texts), std::move(animations), std::vector<PrizeReward>{shown}, {},
                                     false, false);
    else
        Log::Error("PinballUI: no prize panel in the scene; the prize \"{}\" cannot be shown", _reward.unlockId);
}

Routine PinballUI::ScreenshotAfterDelay() {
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

void PinballUI::LoadScene(const char* name) {
    if (LoadingManager::instance) {
        LoadingManager::instance->LoadScene(name, true, false);
    } else if (Engine* engine = Engine::current()) {
        if (SceneManager::HasScene(name)) engine->scenes().LoadScene(name);
        else Log::Warning("PinballUI: the scene \"{}\" is not in this build", name);
    }
}

void PinballUI::OnApplicationQuit() {
    const PinballController* table = PinballController::instance;
    if (!roundPaid() || !table || !table->HasActiveCase() || !CurrencyManager::instance) return;
    CurrencyManager::instance->AddCurrency(spend, true, true);
    paid_ = false;
    if (SaveManager::instance) SaveManager::instance->Save();
}

void PinballUI::OnDestroy() {
    if (PinballController::instance) PinballController::instance->onPrizeWon.RemoveOwner(this);
    if (BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(backButton);
}

}  // namespace zk
