/*
 * Builds the banner from its layout, decides whether it may be seen and fills it with the bundle
 * on offer. Awake installs the catalogue, builds the banner hidden and then checks the offer.
 * CheckBundleShow only switches the banner on or off, while SetupBundle writes its picture, texts
 * and countdown, so a banner needs both to be shown with content. The offer itself lives in the
 * unlocks as currentBundle; a tap looks it up again and passes it to the popup, and a purchase
 * clears it.
 */
#include "store/BundleBannerUI.h"

#include "customisation/IconMaker.h"
#include "customisation/TurningIcon.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "economy/ValueEstimation.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "store/BundleCatalogue.h"
#include "store/BundleTimer.h"
#include "store/BundleUI.h"
#include "store/StoreText.h"

namespace zk {
namespace {

constexpr int BANNER_SORTING_ORDER = 6;

// Null without a save manager or a loaded save, so callers check before use.
SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

}  // namespace

void BundleBannerUI::Awake() {
    // A second banner destroys its own object before it builds or registers anything; the first
    // stays the instance.
    if (instance && instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    RegisterInstance();
    // Zero ticks mean that no first opening was recorded yet; a time already there is kept.
    if (SaveData* save = Save(); save && save->player_first_open.ticks() == 0) save->player_first_open = DateTime::Now();
    // The order matters: CheckBundleShow looks the offer up in the catalogue and switches the
    // group that Build makes.
    BundleCatalogue::Install();
    Build();
    CheckBundleShow();
}

void BundleBannerUI::Build() {
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    root.AddComponent<Canvas>()->sortingOrder = BANNER_SORTING_ORDER;
    GameObject* safe = Ui::CreateElement(root, "Safe Area");
    RectOf(*safe).Stretch();
    RectOf(*safe).FitToSafeArea();
    const Layout layout = Layout::Load("bundleBanner");
    const auto font = [&layout](std::string_view name) { return layout.FontSize(name); };
    button = Ui::CreateButton(*safe, "Bundle Banner", "", layout.Rect("banner").size, layout.Colour("banner"), font("bannerFont"));
    layout.Place(RectOf(button->gameObject()), "banner");
    bundleGroup = &button->gameObject();
    // The rarity frame stands behind the turning model, at the icon's place.
    iconFrame_ = Ui::CreateImage(*bundleGroup, "Icon Frame", Color::White(), layout.Rect("icon").size);
    iconFrame_->raycastTarget = false;
    layout.Place(RectOf(iconFrame_->gameObject()), "icon");
    iconFrame_->gameObject().SetActive(false);
    icon = Ui::CreateImage(*bundleGroup, "Icon", layout.Colour("icon"), layout.Rect("icon").size);
    icon->cornerRadius = layout.Number("iconRadius");
    icon->raycastTarget = false;
    layout.Place(RectOf(icon->gameObject()), "icon");
    // Kept because ShowPicture tints the icon white for a picture and needs the layout's colour
    // back when there is none.
    iconColour_ = icon->color;
    turning_ = icon->gameObject().AddComponent<TurningIcon>();
    title = Ui::CreateText(*bundleGroup, "Title", "", font("titleFont"), layout.Rect("title").size);
    title->bestFit = true;
    title->alignment = TextAnchor::MiddleLeft;
    layout.Place(RectOf(title->gameObject()), "title");
    savedPercentage = Ui::CreateText(*bundleGroup, "Saving", "", font("savingFont"), layout.Rect("saving").size);
    savedPercentage->alignment = TextAnchor::MiddleCenter;
    savedPercentage->color = layout.Colour("saving");
    layout.Place(RectOf(savedPercentage->gameObject()), "saving");
    time = Ui::CreateText(*bundleGroup, "Time", "", font("timeFont"), layout.Rect("time").size);
    time->alignment = TextAnchor::MiddleCenter;
    layout.Place(RectOf(time->gameObject()), "time");
    button->OnClick.Add([this] { ShowBundle(&RectOf(*bundleGroup)); }, this);
    // Stays hidden until CheckBundleShow or SetupBundle switches it on.
    bundleGroup->SetActive(false);
}

void BundleBannerUI::CheckBundleShow() {
    const SaveData* save = Save();
    UnlocksManager* unlocks = UnlocksManager::instance;
    const RewardBundle* offer = unlocks ? unlocks->currentBundle : nullptr;
    // Find also turns away an offer that the store did not make, since SetupBundle and ShowBundle
    // could not show it.
    bool mayShow = save && save->tutorialStep == TutorialStep::Complete && offer && BundleCatalogue::Find(offer);
    // CheckUnlocked's result is held against the number of rewards: for a bundle of three, 2 keeps
    // the banner and 3 records the bundle and hides it. The unlocks are not null here, because
    // mayShow needs an offer taken from them.
    if (mayShow && unlocks->CheckUnlocked(*offer) >= static_cast<int32_t>(offer->rewards.size())) {
        // Everything in it was won elsewhere: the bundle counts as bought.
        if (unlocks->bundlesDictionary) unlocks->bundlesDictionary->Set(offer->unlockId, true);
        mayShow = false;
    }
    bundleAvailable = mayShow;
    if (bundleGroup) bundleGroup->SetActive(mayShow);
}

void BundleBannerUI::ShowPicture(const BundleObject& offer) {
    // The spotlight turns the first reward; the still of every reward together stands in where it cannot turn.
    const RewardObject* first = offer.rewards.empty() ? nullptr : offer.rewards.front();
    const std::vector<std::shared_ptr<Texture>>* frames = first ? &IconMaker::Turning(*first) : nullptr;
    // The group still is asked for only when the first reward has no turning frames.
    std::shared_ptr<Texture> still = frames && !frames->empty() ? nullptr : IconMaker::ForGroup(offer.unlockId, offer.rewards);
    const bool turning = frames && !frames->empty();
    const bool pictured = turning || still;
    turning_->Play(frames, still);
    // White leaves the picture's own colours unchanged; without a picture the icon is a plain
    // patch in the layout's colour.
    icon->color = pictured ? Color::White() : iconColour_;
    // Turning frames exist only for a first reward, so first is not null here.
    if (turning) iconFrame_->sprite = IconMaker::Framed(nullptr, first->tier);
    iconFrame_->gameObject().SetActive(turning);
}

void BundleBannerUI::SetupBundle(const RewardBundle* bundle) {
    // An earlier countdown must end first, or it would go on writing the time and hide the new
    // bundle's banner when it ran out.
    StopAllCoroutines();
    timerRoutine = {};
    const BundleObject* offer = BundleCatalogue::Find(bundle);
    if (!offer) {
        Log::Warning("Bundle banner: no bundle of the store to show.");
        return;
    }
    bundleGroup->SetActive(true);
    title->SetText(offer->BundleName());
    ShowPicture(*offer);
    const int32_t value = ValueEstimation::GetActualCoinValue(*offer);
    // The percentage compares the bundle's price with the estimated coin value of what it holds.
    savedPercentage->SetText(
        StoreText::WithValue("save", "Save [x]%", FormatN0(ValueEstimation::SavedPercentage(offer->ActualCost().universal(), value))));
    const SaveData* save = Save();
    if (!save) return;
    bool countdown = false;
    const double remaining = BundleTimer::Remaining(save->lastBundlePicked, DateTime::Now());
    // Text also sets countdown through its reference argument, which decides whether a ticking
    // routine is needed; when it returns no text, the old time stays.
    if (const auto text = BundleTimer::Text(remaining, countdown)) time->SetText(*text);
    if (countdown) {
        // When the time runs out the banner goes and is marked unavailable, but the unlocks keep
        // their current bundle.
        timerRoutine = StartCoroutine(BundleTimer::Countdown(remaining, time, [this] {
            if (bundleGroup) bundleGroup->SetActive(false);
            bundleAvailable = false;
        }));
    }
}

void BundleBannerUI::ShowBundle(RectTransform* _buttonRect) {
    // Looked up at the moment of the tap, so the popup gets the offer as it is now, not the one
    // the banner was filled with.
    const BundleObject* offer = UnlocksManager::instance ? BundleCatalogue::Find(UnlocksManager::instance->currentBundle) : nullptr;
    if (!offer || !BundleUI::instance) {
        Log::Warning("Bundle banner: no bundle on offer or no bundle popup in this scene.");
        return;
    }
    // The popup is filled before it is shown.
    BundleUI::instance->Setup(*offer);
    BundleUI::instance->Show(_buttonRect);
}

void BundleBannerUI::OnBundlePurchased() {
    // Both the running unlocks and the save forget the bundle; CheckBundleShow then finds no offer
    // and hides the banner.
    if (UnlocksManager::instance) UnlocksManager::instance->currentBundle = nullptr;
    if (SaveData* save = Save()) save->currentBundleID = std::string();
    CheckBundleShow();
}

void BundleBannerUI::Hide() {
    // Leaves bundleAvailable and a running countdown alone, so CheckBundleShow can bring the
    // banner back.
    if (bundleGroup) bundleGroup->SetActive(false);
}

}  // namespace zk
