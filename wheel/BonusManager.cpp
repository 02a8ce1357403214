/*
 * Builds the prize wheel panel and carries it from opening to the prize. Awake loads the content
 * and builds the objects once; ShowWheelPanel fills the segments and, for a daily bonus, plays the
 * day strip before fading over to the wheel. After a spin, ResultRoutine picks the segment under
 * the pointer, hides the panel and passes the prize to GivePrize. CloseWheelPanel is the way out
 * before a spin. The streak is kept in Prefs, while the date of the last daily wheel is kept in
 * the save.
 */
#include "wheel/BonusManager.h"

#include "economy/CurrencyManager.h"
#include "economy/RewardLabels.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/PrizeManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/AnalyticsManager.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/Extensions.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "wheel/WheelItem.h"
#include "wheel/WheelMovement.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

constexpr int WHEEL_SORTING_ORDER = 45;
// The day boxes are laid out at full size and shown scaled down; today's box grows from 0.3 to
// 0.4.
constexpr float DAY_SMALL = 0.3f;
constexpr float DAY_LARGE = 0.4f;

// Replaces the first "[x]" and leaves a text without one as it is: "[x] Days" with "3" becomes "3
// Days".
void ReplaceX(std::string& text, const std::string& value) {
    const size_t at = text.find("[x]");
    if (at != std::string::npos) text.replace(at, 3, value);
}

void SetGroupShown(CanvasGroup* cg, bool shown) {
    if (!cg) return;
    if (shown)
        Extensions::Show(cg);
    else
        Extensions::Hide(cg);
}

}  // namespace

void BonusManager::Awake() {
    // A second instance stops here with nothing built, which is one reason why OnDestroy checks
    // its members for null.
    if (!RegisterInstance()) return;
    content = WheelContent::Load(contentPath.empty() ? JoinPath(JoinPath(Application::assetsPath(), "wheel"), "wheel.json")
                                                     : contentPath);
    dailyPrizeCoinRewards = content.dailyPrizeCoinRewards;
    dailyPrizeColors = content.dailyPrizeColors;
    Build();
}

// The closing fade's completion uses this object, and the back button handler may still hold the
// close button, so both ties are cut before the object goes.
void BonusManager::OnDestroy() {
    if (group) Tween::Cancel(group->gameObject());
    if (BackButtonHandler::instance && closeButton) BackButtonHandler::instance->RemoveButton(closeButton);
}

// Must run once: the prize, caption and day lists are only appended to here, and their indices are
// the segment and day numbers used in the rest of the class.
void BonusManager::Build() {
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    root.AddComponent<Canvas>()->sortingOrder = WHEEL_SORTING_ORDER;
    group = root.AddComponent<CanvasGroup>();
    // The panel is hidden by its alpha and closed to input, not deactivated; ShowWheelPanel opens
    // it again.
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;

    const Layout layout = Layout::Load("wheel");
    const auto font = [&layout](std::string_view name) { return layout.FontSize(name); };
    Ui::CreatePanel(root, "Dim", layout.Colour("dim"));
    title = Ui::CreateText(root, "Title", "", font("titleFont"), layout.Rect("title").size);
    title->alignment = TextAnchor::MiddleCenter;
    // Some languages' titles need a smaller size to stay clear of the close button.
    title->bestFit = true;
    title->minSize = font("titleMinFont");
    title->maxSize = font("titleFont");
    layout.Place(RectOf(title->gameObject()), "title");

    // The wheel view: the disc turns under a fixed pointer at the top.
    GameObject* wheelView = Ui::CreateElement(root, "Prize Wheel");
    RectOf(*wheelView).Stretch();
    prizeWheelGroup = wheelView->AddComponent<CanvasGroup>();
    const Vec2 discSize = layout.Rect("disc").size;
    Image* disc = Ui::CreateImage(*wheelView, "Wheel", layout.Colour("disc"), discSize);
    // A corner radius of half the width turns the square image into a circle.
    disc->cornerRadius = discSize.x * 0.5f;
    layout.Place(RectOf(disc->gameObject()), "disc");
    wheelMovement = disc->gameObject().AddComponent<WheelMovement>();
    wheelMovement->prizeWheel = &RectOf(disc->gameObject());
    wheelMovement->spinThreshold = content.spinThreshold;
    wheelMovement->friction = content.friction;
    // Upright squares turn against the disc, so any corner may point outward: radius + size·√2/2 must stay inside the
    // disc, and neighbours 60° apart must not touch.
    const float segmentRadius = layout.Number("segmentRadius");
    // Centres 60° apart on a circle lie exactly one radius from each other. The squares stay
    // parallel, and they come closest when that line is diagonal, so the radius must exceed
    // size·√2: a size of 130 needs more than about 184.
    const float segmentSize = layout.Number("segmentSize");
    for (int i = 0; i < WheelContent::SEGMENTS; ++i) {
        // Segment k sits under the pointer (at 90°) when the wheel has turned 60·k degrees.
        const float radians = (90.0f - 60.0f * i) * 3.14159265358979f / 180.0f;
        // Segment 0 comes out at 90°, straight up at (0, r), and segment 1 at 30°, at about (0.87
        // r, 0.5 r), so the numbers run clockwise. SelectedSegment depends on this order.
        GameObject* segment = Ui::CreateElement(disc->gameObject(), "Segment " + std::to_string(i));
        RectOf(*segment).Place({0.5f, 0.5f}, {segmentRadius * std::cos(radians), segmentRadius * std::sin(radians)},
                               Vec2(segmentSize));
        WheelItem* item = segment->AddComponent<WheelItem>();
        item->Build(layout, segmentSize / 130.0f);
        wheelPrizes.push_back(item);
        wheelMovement->uprightItems.push_back(&segment->transform());
    }
    Image* hub = Ui::CreateImage(disc->gameObject(), "Hub", layout.Colour("hub"), layout.Rect("hub").size);
    hub->cornerRadius = layout.Number("hubRadius");
    // The hub covers the middle of the disc, and touches there should reach the disc.
    hub->raycastTarget = false;
    layout.Place(RectOf(hub->gameObject()), "hub");
    Image* pointer = Ui::CreateImage(*wheelView, "Pointer", layout.Colour("pointer"), layout.Rect("pointer").size);
    pointer->cornerRadius = layout.Number("pointerRadius");
    pointer->raycastTarget = false;
    layout.Place(RectOf(pointer->gameObject()), "pointer");
    wheelMovement->triangleBit = &RectOf(pointer->gameObject());
    Button* spin = Ui::CreateButton(*wheelView, "Spin Button", RewardLabels::CurrentOr("spin", "Spin"), layout.Rect("spinButton").size,
                                    layout.Colour("spinButton"), font("spinFont"));
    layout.Place(RectOf(spin->gameObject()), "spinButton");
    spin->OnClick.Add(
        [this] {
            if (wheelMovement) wheelMovement->SpinButton();
        },
        this);
    spinButton = &spin->gameObject();
    // The wheel is made at boot, before the tables are read: the caption follows them when they arrive.
    if (GameObject* caption = spinButton->Find("Label")) caption->AddComponent<LanguageText>("spin");

    // Closing before the spin lets the wheel go; once it turns, the prize is on its way and the wheel stays.
    closeButton = Ui::CreateButton(root, "Close Button", "X", layout.Rect("closeButton").size, layout.Colour("closeButton"),
                                   font("closeFont"));
    layout.Place(RectOf(closeButton->gameObject()), "closeButton");
    closeButton->OnClick.Add([this] { CloseWheelPanel(); }, this);

    // The day strip: nine boxes of the streak, each previewing that day's six prizes.
    GameObject* strip = Ui::CreateElement(root, "Daily Selection");
    RectOf(*strip).Stretch();
    dailySelectionGroup = strip->AddComponent<CanvasGroup>();
    const float daySpacing = layout.Number("daySpacing");
    const Vec2 previewSpacing = layout.Point("dayPreviewSpacing");
    const float previewScale = layout.Number("dayPreviewScale");
    const Color dayBack = layout.Colour("dayBack");
    for (int day = 0; day < WheelContent::DAYS; ++day) {
        GameObject* box = Ui::CreateElement(*strip, "Day " + std::to_string(day + 1));
        // The middle box of the three by three sits at the layout's place, the others a spacing apart.
        LayoutRect boxRect = layout.Rect("dayBox");
        // Column and row are counted from the middle: day index 4 gives 0 and 0, while index 0
        // gives -1 and -1, one spacing to the left and one up.
        boxRect.position.x += daySpacing * static_cast<float>(day % 3 - 1);
        boxRect.position.y -= daySpacing * static_cast<float>(day / 3 - 1);
        boxRect.ApplyTo(RectOf(*box));
        box->transform().SetLocalScale(Vec3(DAY_SMALL, DAY_SMALL, 1));
        dailyPrizeGroups.push_back(box->AddComponent<CanvasGroup>());
        Image* back = Ui::CreatePanel(*box, "Back", dayBack, layout.Number("dayBackRadius"));
        back->raycastTarget = false;
        Text* caption = Ui::CreateText(*box, "Caption", "", font("dayCaptionFont"), layout.Rect("dayCaption").size);
        caption->alignment = TextAnchor::MiddleCenter;
        layout.Place(RectOf(caption->gameObject()), "dayCaption");
        dayTexts.push_back(caption);
        WheelItemList previews;
        for (int i = 0; i < WheelContent::SEGMENTS; ++i) {
            GameObject* cell = Ui::CreateElement(*box, "Preview " + std::to_string(i));
            LayoutRect cellRect = layout.Rect("dayPreview");
            // Here the layout gives the place of the first cell, not of the middle one. The six
            // cells fill two rows of three, so index 4 lands one step right and one step down.
            cellRect.position.x += previewSpacing.x * static_cast<float>(i % 3);
            cellRect.position.y -= previewSpacing.y * static_cast<float>(i / 3);
            cellRect.ApplyTo(RectOf(*cell));
            WheelItem* item = cell->AddComponent<WheelItem>();
            item->Build(layout, previewScale);
            previews.wheelItems.push_back(item);
        }
        // Stored after the cells are in, at the same index as the day's group and caption.
        dailyPrizes.push_back(previews);
    }
    dailySelectionIndicator = Ui::CreateImage(*strip, "Selection", layout.Colour("selection"), layout.Point("selectionSize"));
    dailySelectionIndicator->cornerRadius = layout.Number("selectionRadius");
    dailySelectionIndicator->raycastTarget = false;
    SetGroupShown(dailySelectionGroup, false);
}

// Opens the panel for a coin or rental wheel and resets what an earlier spin left behind. It may
// be called while a previous closing fade is still running.
void BonusManager::ShowWheelPanel(WheelType _wheelType, bool _isDailyBonus) {
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();
    isDailyBonus = _isDailyBonus;
    wheelType = _wheelType;
    if (title) {
        title->gameObject().SetActive(true);
        title->SetText(_isDailyBonus ? RewardLabels::CurrentOr("dailyBonus", "Daily Bonus")
                                     : RewardLabels::CurrentOr("prizeWheel", "Prize Wheel"));
    }
    // Has to come before the strip starts: it sets currentDailyBonus, which DayStripRoutine reads
    // in its first line.
    GeneratePrizes(_wheelType, _isDailyBonus);
    // A strip left from an earlier showing would go on fading the two groups under the new one.
    StopAllCoroutines();
    if (_isDailyBonus) {
        SetGroupShown(prizeWheelGroup, false);
        SetGroupShown(dailySelectionGroup, true);
        StartCoroutine(DayStripRoutine());
    } else {
        SetGroupShown(prizeWheelGroup, true);
        SetGroupShown(dailySelectionGroup, false);
    }
    if (holdRunPlayer) holdRunPlayer();
    open_ = true;
    group->interactable = true;
    group->blocksRaycasts = true;
    // Drops a closing fade that is still running; its completion would switch off the input just
    // enabled above.
    Tween::Cancel(group->gameObject());
    Tween::Alpha(group->gameObject(), 1.0f, 0.5f).SetEase(Ease::OutSine);
    for (WheelItem* item : wheelPrizes) item->ResetHighlight();
    // A segment is under the pointer at multiples of 60, so the extra 30 rests the pointer on the
    // border between two. The draw is from 1 to 6, giving 90 to 390 degrees, and no prize looks
    // chosen before the spin.
    wheelMovement->SetAngle(60.0f * static_cast<float>(Random::Range(1, 7)) + 30.0f);
    // CloseWheelPanel refuses while either flag is set, so a wheel that was spun before could not
    // be closed without this reset.
    wheelMovement->isSpinning = false;
    wheelMovement->finishedSpinning = false;
    spinButton->SetActive(true);
    closeButton->gameObject().SetActive(true);
    if (BackButtonHandler::instance) BackButtonHandler::instance->SetButton(closeButton);
}

// Refuses once the wheel turns or has stopped, because StopAllCoroutines would then end
// ResultRoutine and the prize would be lost. Before a spin it also ends a day strip still playing.
void BonusManager::CloseWheelPanel() {
    if (!open_ || wheelMovement->isSpinning || wheelMovement->finishedSpinning) return;
    StopAllCoroutines();
    HideWheelPanel();
}

// Shared by closing and by the result. A daily wheel counts as taken in both cases, so closing it
// without a spin also uses up the day.
void BonusManager::HideWheelPanel() {
    if (isDailyBonus) {
        isDailyBonus = false;
        // Marks today's daily wheel as taken; the prize reveal writes the file.
        if (SaveManager::instance && SaveManager::instance->saveData)
            SaveManager::instance->saveData->lastCaseGeneration = DateTime::Now();
    }
    // Cleared at once, not after the fade, so a second close during the fade does nothing.
    open_ = false;
    if (closeButton) closeButton->gameObject().SetActive(false);
    if (BackButtonHandler::instance && closeButton) BackButtonHandler::instance->RemoveButton(closeButton);
    Tween::Cancel(group->gameObject());
    // Input is released when the fade ends; until then the panel goes on blocking touches to the
    // screen below.
    Tween::Alpha(group->gameObject(), 0.0f, 0.5f).SetEase(Ease::OutSine).SetOnComplete([this] {
        group->interactable = false;
        group->blocksRaycasts = false;
    });
}

// Fills one segment or preview cell with coins. A universal chunk ignores the battery colour
// passed in.
void BonusManager::SetupCoinSegment(WheelItem& item, const DailyPrizeChunk& chunk, Color color, BatteryState batteryColor) {
    item.Setup(std::make_shared<CoinRewardObject>(), chunk.isUniversal ? BatteryState::Universal : batteryColor, chunk.amount);
    // The authored colour is applied after Setup so that it has the last word.
    if (item.image) item.image->color = color;
}

// Fills the wheel with rentals or with coins. The rental branch returns early and leaves the day
// strip and currentDailyBonus alone; the coin branch refills the preview boxes along with the
// wheel.
void BonusManager::GeneratePrizes(WheelType _wheelType, bool _isDailyBonus) {
    const int segments = static_cast<int>(wheelPrizes.size());
    if (_wheelType == WheelType::Rentals) {
        std::vector<const RewardObject*> possible = UnlocksManager::instance ? UnlocksManager::instance->GetPossibleNewPrizes(true)
                                                                             : std::vector<const RewardObject*>();
        if (possible.empty()) {
            Log::Warning("Prize wheel: nothing left to rent; the segments stay as they were.");
            return;
        }
        // Shuffling matters when there are enough prizes to choose from: with ten, the first six
        // of a random order are shown. With fewer, the modulo below repeats them in order, so four
        // prizes fill six segments as 0, 1, 2, 3, 0, 1.
        if (static_cast<int>(possible.size()) >= segments) Shuffle(possible);
        // The rental wheel borrows the first day's colours. The conditional yields a temporary
        // list, which the const reference keeps alive to the end of this block.
        const std::vector<Color>& colors = dailyPrizeColors.empty() ? std::vector<Color>() : dailyPrizeColors[0].colors;
        for (int i = 0; i < segments; ++i) {
            wheelPrizes[i]->Setup(*possible[static_cast<size_t>(i) % possible.size()]);
            if (wheelPrizes[i]->image && i < static_cast<int>(colors.size())) wheelPrizes[i]->image->color = colors[i];
        }
        return;
    }
    // The streak is a zero-based day index, and a coin wheel outside the daily bonus uses index 2,
    // the third day's prizes.
    currentDailyBonus = _isDailyBonus ? StoredStreak() : 2;
    const BatteryState batteryColor = batteryStateSource ? batteryStateSource() : BatteryState::Green;
    // No stored streak (-1) plays as the first day, and a streak of 12 plays as index 8, the last.
    // DayStripRoutine limits today's box in the same way, so the marked box and the wheel agree.
    const int wheelDay = std::clamp(currentDailyBonus, 0, WheelContent::DAYS - 1);
    for (int b = 0; b < static_cast<int>(dailyPrizeCoinRewards.size()); ++b) {
        if (b < static_cast<int>(dayTexts.size())) {
            // Read at every showing, so the boxes follow a change of language.
            std::string caption = b == 0 ? RewardLabels::CurrentOr("day", "[x] Day") : RewardLabels::CurrentOr("days", "[x] Days");
            ReplaceX(caption, std::to_string(b + 1));
            dayTexts[b]->SetText(caption);
        }
        const std::vector<DailyPrizeChunk>& chunks = dailyPrizeCoinRewards[b].dailyPrizeChunks;
        // Indexed by the reward's day without a check, so the content needs at least as many
        // colour sets as reward days.
        const std::vector<Color>& colors = dailyPrizeColors[b].colors;
        // The shorter of the two lists sets the end, so a prize without a colour is left out.
        for (int i = 0; i < static_cast<int>(chunks.size()) && i < static_cast<int>(colors.size()); ++i) {
            if (b < static_cast<int>(dailyPrizes.size()) && i < static_cast<int>(dailyPrizes[b].wheelItems.size()))
                SetupCoinSegment(*dailyPrizes[b].wheelItems[i], chunks[i], colors[i], batteryColor);
            // Today's prizes go to the wheel as well as to the preview, at the same index in both.
            if (b == wheelDay && i < segments) SetupCoinSegment(*wheelPrizes[i], chunks[i], colors[i], batteryColor);
        }
    }
}

// Each place takes a random entry from itself to the end, which gives all orders the same chance.
// The upper limit of the draw is exclusive, and a list of one or none is left as it is.
void BonusManager::Shuffle(std::vector<const RewardObject*>& _rewards) {
    const int count = static_cast<int>(_rewards.size());
    for (int i = 0; i < count - 1; ++i) std::swap(_rewards[i], _rewards[Random::Range(i, count)]);
}

// The back button is taken off as well as the close button, so neither can interrupt the spin.
void BonusManager::StartedSpinning() {
    if (spinButton) spinButton->SetActive(false);
    if (closeButton) closeButton->gameObject().SetActive(false);
    if (BackButtonHandler::instance && closeButton) BackButtonHandler::instance->RemoveButton(closeButton);
}

void BonusManager::FinishedSpinning() { StartCoroutine(ResultRoutine()); }

// The result is an index into wheelPrizes, in the order in which Build placed the segments.
int BonusManager::SelectedSegment() const { return WheelMovement::SegmentAt(wheelMovement->Angle()); }

// Shows the step from yesterday's box to today's, then fades over to the wheel. With a streak of
// 3, boxes 0 to 2 are opaque and box 2 is large and marked; after a second the marker slides to
// box 3, which grows while box 2 shrinks.
Routine BonusManager::DayStripRoutine() {
    const int current = currentDailyBonus;
    auto boxObject = [this](int index) -> GameObject& { return dailyPrizeGroups[static_cast<size_t>(index)]->gameObject(); };
    // The box of the day before. On the first day this is -1 or less and matches no box, so none
    // starts enlarged.
    const int enlarged = std::min(8, current - 1);
    for (int a = 0; a < static_cast<int>(dailyPrizeGroups.size()); ++a) {
        dailyPrizeGroups[a]->alpha = a < current ? 1.0f : 0.5f;
        const float scale = current < 9 && a == enlarged ? DAY_LARGE : DAY_SMALL;
        boxObject(a).transform().SetLocalScale(Vec3(scale, scale, 1));
    }
    GameObject& marker = dailySelectionIndicator->gameObject();
    marker.transform().SetPosition(boxObject(std::min(8, std::max(0, current - 1))).transform().position());
    // Between 1 and 8 there is a previous box to move from. On the first day, or past the ninth,
    // the marker already stands on today's box, so it starts at scale 0 and pops up in place.
    if (current >= 1 && current <= 8) {
        co_await WaitForSeconds(1.0f);
    } else {
        marker.transform().SetLocalScale(Vec3(0, 0, 1));
        co_await WaitForSeconds(0.5f);
    }
    const int today = std::min(8, std::max(0, current));
    Tween::Move(marker, boxObject(today).transform().position(), 0.35f).SetEase(Ease::OutSine);
    Tween::Alpha(boxObject(today), 1.0f, 0.35f).SetEase(Ease::OutSine);
    Tween::Scale(boxObject(today), Vec3(DAY_LARGE, DAY_LARGE, 1), 0.35f).SetEase(Ease::InSine);
    // The same range as above, seen from yesterday's index: 0 to 7 shrinks that box, and anything
    // else grows the marker instead.
    if (current - 1 >= 0 && current - 1 <= 7)
        Tween::Scale(boxObject(current - 1), Vec3(DAY_SMALL, DAY_SMALL, 1), 0.35f).SetEase(Ease::OutSine);
    else
        Tween::Scale(marker, Vec3(1, 1, 1), 0.35f).SetEase(Ease::OutSine);
    co_await WaitForSeconds(1.5f);
    // The wheel starts clear and is fully shown in the completion, after the fade, while the strip
    // is hidden the same way.
    prizeWheelGroup->alpha = 0.0f;
    Tween::Alpha(prizeWheelGroup->gameObject(), 1.0f, 0.15f).SetEase(Ease::OutSine).SetOnComplete([this] {
        SetGroupShown(prizeWheelGroup, true);
    });
    Tween::Alpha(dailySelectionGroup->gameObject(), 0.0f, 0.15f).SetOnComplete([this] { SetGroupShown(dailySelectionGroup, false); });
}

Routine BonusManager::ResultRoutine() {
    // Read before the first wait, so the highlight and the prize come from the same segment even
    // if the disc moves later.
    const int selected = SelectedSegment();
    co_await WaitForSeconds(0.5f);
    for (int i = 0; i < static_cast<int>(wheelPrizes.size()); ++i) wheelPrizes[i]->Highlight(i == selected, 0.25f);
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_bumper, 0.5f);
    co_await WaitForSeconds(1.0f);
    WheelItem& item = *wheelPrizes[static_cast<size_t>(selected)];
    if (item.reward && item.reward->rewardType() == RewardType::Currency && AnalyticsManager::instance) {
        // The cast relies on Currency rewards being CoinRewardObject, as SetupCoinSegment makes
        // them; GivePrize relies on the same rule.
        const auto& coins = static_cast<const CoinRewardObject&>(*item.reward);
        AnalyticsManager::instance->ClaimWheel(Currency().SetToState(coins.color, coins.amount));
    }
    // Comes before the prize is given, because this call puts today's date in the save and the
    // reveal then writes it.
    HideWheelPanel();
    GivePrize(item);
}

// Gives the prize through the reveal panel if there is one, and otherwise directly. A segment that
// was never filled gives nothing and leaves a warning.
void BonusManager::GivePrize(const WheelItem& item) {
    if (!item.reward) {
        Log::Warning("Prize wheel: the segment under the pointer holds no prize.");
        return;
    }
    const bool isCoins = item.reward->rewardType() == RewardType::Currency;
    if (!PrizeManager::instance) {
        // No reveal panel in this scene: the prize is still given, without the show.
        Log::Warning("Prize wheel: no prize reveal in this scene; the prize is given at once.");
        if (isCoins) {
            const auto& coins = static_cast<const CoinRewardObject&>(*item.reward);
            if (CurrencyManager::instance) CurrencyManager::instance->AddCurrency(Currency().SetToState(coins.color, coins.amount));
        } else if (UnlocksManager::instance) {
            UnlocksManager::instance->currentRental = item.reward.get();
            UnlocksManager::instance->ClearRental();
        }
        return;
    }
    PrizeManager* reveal = PrizeManager::instance;
    // The buttons look the panel up again when pressed, since it may be gone by then.
    std::vector<PrizeButton> buttons = {{[] {
                                             if (PrizeManager::instance) PrizeManager::instance->Hide();
                                         },
                                         RewardLabels::CurrentOr("Continue", "Continue")}};
    // Coins have nothing to equip, so the second button is for rentals.
    if (!isCoins) {
        buttons.push_back({[] {
                               if (PrizeManager::instance) PrizeManager::instance->EquipButton();
                           },
                           RewardLabels::CurrentOr("equip", "Equip")});
    }
    reveal->Show({.buttons = std::move(buttons), .rewards = {item.reward}, .rental = !isCoins});
}

// Compares calendar days, not elapsed hours: a wheel taken at 23:50 is due again at 00:10. Any
// other date counts, earlier or later.
bool BonusManager::IsDailyBonusDue(const SaveData& save, DateTime now) {
    return save.lastCaseGeneration.Date().ticks() != now.Date().ticks();
}

// The -1 for a missing streak makes the first advance give 0, the index of the first day.
int BonusManager::StoredStreak() { return Prefs::HasKey(STREAK_KEY) ? Prefs::GetInt(STREAK_KEY, -1) : -1; }

// Goes on when the last daily wheel was yesterday or later: taken on the 4th, it goes on on the
// 5th and restarts at 0 on the 6th. The save's date is not changed here, so a second call on the
// same day adds one more; call it once a day, before HideWheelPanel moves the date.
int BonusManager::AdvanceLoginStreak(const SaveData& save, DateTime now) {
    const bool goesOn = save.lastCaseGeneration.Date().AddDays(1) >= now.Date();
    const int streak = goesOn ? StoredStreak() + 1 : 0;
    // Stored without an upper limit; the readers in this class bring it down to the last box.
    Prefs::SetInt(STREAK_KEY, streak);
    return streak;
}

}  // namespace zk
