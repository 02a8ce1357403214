/*
 * Builds the bundle popup hidden, fills it from a bundle, opens and closes it, and sells the
 * bundle for universal coins. `Setup` comes first: it points `bundle` at the offer and writes the
 * texts, spotlight, tiles and price that `Show` then brings into view. `Show` and `Hide` are a
 * pair around shared state: the saved fog setting, the close button lent to the back button
 * handler, the colour cycle and the tweens. `Purchase` takes the price, lets `UnlockBundle` hand
 * over the rewards and then calls `Hide`.
 */
#include "store/BundleUI.h"

#include "customisation/ColorManager.h"
#include "customisation/GradientColor.h"
#include "customisation/IconMaker.h"
#include "customisation/ItemIcon.h"
#include "customisation/TurningIcon.h"
#include "economy/CurrencyManager.h"
#include "economy/RewardLabels.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "economy/ValueEstimation.h"
#include "pinball/PrizeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/render/Gradient.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/AnalyticsManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "store/BundleBannerUI.h"
#include "store/BundleCatalogue.h"
#include "store/BundleObject.h"
#include "store/BundleRewardPiece.h"
#include "store/BundleTimer.h"
#include "store/StoreText.h"
#include "wheel/WheelItem.h"

namespace zk {
namespace {

constexpr int POPUP_SORTING_ORDER = 35;
// Five tiles and the spotlight show at most six rewards, and coins only get tiles that rewards
// leave free. Rewards beyond that are left out of the popup but still handed over by
// `UnlockBundle`.
constexpr int REWARD_PIECES = 5;
const Color SHORTFALL_TINT{1, 0.5f, 0.5f, 1};
/// The background's colour cycle; its keys stay exact floats because the blend between them lands between bytes.
const Color MENU_CYCLE[3] = {{0.16f, 0.12f, 0.30f, 1}, {0.10f, 0.18f, 0.32f, 1}, {0.22f, 0.10f, 0.26f, 1}};

// Null without a save manager or while it holds no data, so the caller must check.
SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

/// A centred text at the layout's rectangle `entry`, its font size the number `entry` + "Font".
Text* MakeText(GameObject& parent, const char* name, const Layout& layout, std::string_view entry) {
    Text* text = Ui::CreateText(parent, name, "", layout.FontSize(std::string(entry) + "Font"), layout.Rect(entry).size);
    text->alignment = TextAnchor::MiddleCenter;
    layout.Place(RectOf(text->gameObject()), entry);
    return text;
}

// Coins take the colour of their kind, other rewards that of their tier, or white without a
// `ColorManager`. The cast holds only because the reward type is checked first.
Color RewardColor(const RewardObject& reward) {
    if (reward.rewardType() == RewardType::Currency)
        return ColorManager::CoinColor(static_cast<const CoinRewardObject&>(reward).color);
    return ColorManager::instance ? ColorManager::instance->RarityColor(static_cast<int>(reward.tier)) : Color(1, 1, 1, 1);
}

}  // namespace

void BundleUI::Awake() {
    if (!instance) RegisterInstance();
    BundleCatalogue::Install();
    Build();
}

void BundleUI::OnDestroy() {
    // The handler lives on across scenes, so it must not keep a button that goes with this popup.
    if (BackButtonHandler::instance && closeButton) BackButtonHandler::instance->RemoveButton(closeButton);
    // Destroyed while open, the popup never reached `Hide`, so the fog that `Show` switched off is
    // put back here. When closed, `isFogEnabled` may be out of date and is left alone.
    if (IsOpen) RenderSettings::SetFog(isFogEnabled);
}

void BundleUI::Build() {
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    root.AddComponent<Canvas>()->sortingOrder = POPUP_SORTING_ORDER;
    bundleGroup = root.AddComponent<CanvasGroup>();
    // Invisible, and not blocking, so taps reach the screen beneath until `Show` turns this round.
    bundleGroup->alpha = 0.0f;
    bundleGroup->interactable = false;
    bundleGroup->blocksRaycasts = false;
    const Layout layout = Layout::Load("bundle");
    bannerColour_ = layout.Colour("banner");
    Ui::CreatePanel(root, "Dim", layout.Colour("dim"));

    GameObject& panel = *Ui::CreateElement(root, "Bundle Menu");
    bundleMenu = &RectOf(panel);
    LayoutRect menuRect = layout.Rect("menu");
    // The layout gives the size, but the place is `bundleStartPos`, the same one `Show` moves the
    // menu to.
    menuRect.position = bundleStartPos;
    menuRect.ApplyTo(*bundleMenu);
    // The same scale `Hide` ends at, so the first opening grows from nothing like the later ones.
    panel.transform().SetLocalScale(Vec3(0, 0, 1));
    // The colour cycle cancels the tweens of its own object, so it runs on a background of its own, not on the moving menu.
    Image* background = Ui::CreatePanel(panel, "Background", MENU_CYCLE[0], layout.Number("menuRadius"));
    menuAnimation = background->gameObject().AddComponent<GradientColor>();
    menuAnimation->colorGradient = Gradient({{0, MENU_CYCLE[0]}, {2, MENU_CYCLE[1]}, {2, MENU_CYCLE[2]}});
    menuAnimation->SetEnabled(false);

    banner = Ui::CreateImage(panel, "Banner", bannerColour_, layout.Rect("banner").size);
    banner->cornerRadius = layout.Number("bannerRadius");
    banner->raycastTarget = false;
    layout.Place(RectOf(banner->gameObject()), "banner");
    title = MakeText(panel, "Title", layout, "title");
    timeLeft = MakeText(panel, "Time Left", layout, "timeLeft");

    // The rarity frame stands behind the turning model, at the spotlight's place.
    spotlightFrame_ = Ui::CreateImage(panel, "Spotlight Frame", Color::White(), layout.Rect("spotlight").size);
    spotlightFrame_->raycastTarget = false;
    layout.Place(RectOf(spotlightFrame_->gameObject()), "spotlight");
    spotlightFrame_->gameObject().SetActive(false);
    spotlightSprite = Ui::CreateImage(panel, "Spotlight", layout.Colour("spotlight"), layout.Rect("spotlight").size);
    spotlightSprite->cornerRadius = layout.Number("spotlightRadius");
    spotlightSprite->raycastTarget = false;
    layout.Place(RectOf(spotlightSprite->gameObject()), "spotlight");
    spotlightTurning_ = spotlightSprite->gameObject().AddComponent<TurningIcon>();
    spotlightText = MakeText(panel, "Spotlight Text", layout, "spotlightText");

    const float pieceSpacing = layout.Number("rewardPieceSpacing");
    for (int i = 0; i < REWARD_PIECES; ++i) {
        GameObject* tile = Ui::CreateElement(panel, "Reward Piece " + std::to_string(i));
        LayoutRect tileRect = layout.Rect("rewardPiece");
        tileRect.position.x += pieceSpacing * static_cast<float>(i);
        tileRect.ApplyTo(RectOf(*tile));
        BundleRewardPiece* piece = tile->AddComponent<BundleRewardPiece>();
        piece->Build(layout);
        rewardPieces.push_back(piece);
    }

    originalCoinImage = Ui::CreateImage(panel, "Original Coin", layout.Colour("originalCoin"), layout.Rect("originalCoin").size);
    originalCoinImage->cornerRadius = layout.Number("originalCoinRadius");
    originalCoinImage->raycastTarget = false;
    layout.Place(RectOf(originalCoinImage->gameObject()), "originalCoin");
    originalAmount = MakeText(panel, "Original Amount", layout, "originalAmount");
    originalAmount->alignment = TextAnchor::MiddleLeft;
    savedPercentage = MakeText(panel, "Saving", layout, "saving");
    savedPercentage->color = layout.Colour("saving");

    virtualPurchaseGroup = Ui::CreateElement(panel, "Virtual Purchase");
    layout.Place(RectOf(*virtualPurchaseGroup), "virtualPurchase");
    currentAmount = MakeText(*virtualPurchaseGroup, "Current Amount", layout, "currentAmount");
    currentAmount->alignment = TextAnchor::MiddleRight;
    purchaseAmount = MakeText(*virtualPurchaseGroup, "Purchase Amount", layout, "purchaseAmount");
    purchaseAmount->alignment = TextAnchor::MiddleLeft;
    virtualPurchaseButton = Ui::CreateButton(*virtualPurchaseGroup, "Purchase Button", RewardLabels::CurrentOr("buy", "Buy"),
                                             layout.Rect("purchaseButton").size, layout.Colour("purchaseButton"),
                                             layout.FontSize("purchaseButtonFont"));
    layout.Place(RectOf(virtualPurchaseButton->gameObject()), "purchaseButton");
    if (GameObject* caption = virtualPurchaseButton->gameObject().Find("Label")) caption->AddComponent<LanguageText>("buy");
    virtualPurchaseButton->OnClick.Add([this] { Purchase(); }, this);

    closeButton = Ui::CreateButton(panel, "Close Button", "X", layout.Rect("closeButton").size, layout.Colour("closeButton"),
                                   layout.FontSize("closeButtonFont"));
    layout.Place(RectOf(closeButton->gameObject()), "closeButton");
    closeButton->OnClick.Add([this] { Hide(); }, this);
}

// Fills the popup without opening it, and may be called again with another bundle. Only a pointer
// is kept, so `_bundle` must outlive its use here: `Purchase` reads it long after this call.
void BundleUI::Setup(const BundleObject& _bundle) {
    bundle = &_bundle;
    banner->color = bannerColour_;
    title->SetText(_bundle.BundleName());

    originalCoinImage->gameObject().SetActive(true);
    const int32_t value = ValueEstimation::GetActualCoinValue(_bundle);
    originalAmount->SetText("  " + std::to_string(value));
    savedPercentage->SetText(StoreText::WithValue(
        "save", "Save [x]%", FormatN0(ValueEstimation::SavedPercentage(_bundle.ActualCost().universal(), value))));
    // Stops the countdown of an earlier call first; two of them would write to the same text in
    // turn.
    StopCoroutine(timerRoutine);
    timerRoutine = {};
    if (const SaveData* save = Save()) {
        bool countdown = false;
        const double remaining = BundleTimer::Remaining(save->lastBundlePicked, DateTime::Now());
        if (const auto text = BundleTimer::Text(remaining, countdown)) timeLeft->SetText(*text);
        // A countdown runs only in the last day. It clears its own handle at the end, so the next
        // `Setup` does not hold on to a finished routine.
        if (countdown) timerRoutine = StartCoroutine(BundleTimer::Countdown(remaining, timeLeft, [this] { timerRoutine = {}; }));
    }
    SetupPurchaseButton();
    SetupSpotlight();
    SetupPieces();
}

// Shows the first reward in one of two ways: turning pictures in front of a frame for its tier,
// or, for coins and rewards without such pictures, one flat colour. Coins are captioned with their
// amount, "x500" for 500, other rewards with their name.
void BundleUI::SetupSpotlight() {
    const RewardObject* first = bundle && !bundle->rewards.empty() ? bundle->rewards.front() : nullptr;
    if (!first) return;
    spotlightSprite->gameObject().SetActive(true);
    const std::vector<std::shared_ptr<Texture>>* frames = first->rewardType() == RewardType::Currency ? nullptr
                                                                                                      : &IconMaker::Turning(*first);
    const bool turning = frames && !frames->empty();
    spotlightTurning_->Play(frames, nullptr);
    spotlightSprite->color = turning ? Color::White() : RewardColor(*first);
    if (turning) spotlightFrame_->sprite = IconMaker::Framed(nullptr, first->tier);
    spotlightFrame_->gameObject().SetActive(turning);
    if (first->rewardType() == RewardType::Currency)
        spotlightText->SetText("x" + std::to_string(static_cast<const CoinRewardObject*>(first)->amount));
    else
        spotlightText->SetText(first->RewardName());
}

// Works in two passes: tiles first take the rewards after the spotlight's or are hidden, then
// coins bring hidden tiles back. With three rewards, 50 yellow and 200 universal coins, tiles 0
// and 1 show rewards 1 and 2, tile 2 the yellow coins, tile 3 the universal ones, and tile 4 stays
// hidden.
void BundleUI::SetupPieces() {
    size_t tile = 0;
    for (; tile < rewardPieces.size(); ++tile) {
        BundleRewardPiece* piece = rewardPieces[tile];
        // Reward 0 is in the spotlight, so tile 0 starts at reward 1.
        const size_t index = tile + 1;
        if (!bundle || index >= bundle->rewards.size()) {
            piece->gameObject().SetActive(false);
            continue;
        }
        const RewardObject& reward = *bundle->rewards[index];
        piece->gameObject().SetActive(true);
        // Tiles are used again by each `Setup`; this one may have been shrunk for coins before.
        piece->transform().SetLocalScale(Vec3(1, 1, 1));
        if (reward.rewardType() == RewardType::Currency) {
            piece->image->sprite = nullptr;
            piece->image->color = RewardColor(reward);
        } else {
            ItemIcon::Apply(piece->image, nullptr, reward);
            // Without an icon the tile falls back to the reward's plain colour.
            if (!piece->image->sprite) piece->image->color = RewardColor(reward);
        }
        // Every reward tile, a coin pack's too, reads the reward's name; only the bundle's own coins read "x" and an amount.
        piece->text->SetText(reward.RewardName());
    }
    if (!bundle) return;
    // Coin tiles take the tiles the rewards left free, green, yellow, red then universal.
    size_t next = std::min(rewardPieces.size(), bundle->rewards.empty() ? size_t{0} : bundle->rewards.size() - 1);
    // `next` is the first free tile. Without the test for an empty list, `size() - 1` would wrap
    // round to a huge number, `next` would be 5 and no coins would show.
    const std::pair<BatteryState, int32_t> coins[] = {{BatteryState::Green, bundle->currency.green()},
                                                      {BatteryState::Yellow, bundle->currency.yellow()},
                                                      {BatteryState::Red, bundle->currency.red()},
                                                      {BatteryState::Universal, bundle->currency.universal()}};
    for (const auto& [color, amount] : coins) {
        // A colour without coins uses up no tile, so the coin tiles stand without gaps; once the
        // tiles run out, the remaining colours are skipped.
        if (amount <= 0 || next >= rewardPieces.size()) continue;
        BundleRewardPiece* piece = rewardPieces[next++];
        piece->gameObject().SetActive(true);
        piece->transform().SetLocalScale(Vec3(0.8f, 0.8f, 1));
        piece->image->sprite = nullptr;
        piece->image->color = ColorManager::CoinColor(color);
        piece->text->SetText("x" + std::to_string(amount));
    }
}

void BundleUI::SetupPurchaseButton() {
    if (!bundle) return;
    // A premium bundle is not sold for coins: the group goes away, and `Purchase` turns it down as
    // well.
    if (bundle->isPremium) {
        virtualPurchaseGroup->SetActive(false);
        return;
    }
    virtualPurchaseGroup->SetActive(true);
    const int32_t have = CurrencyManager::instance ? CurrencyManager::instance->Currency.universal() : 0;
    const int32_t price = bundle->ActualCost().universal();
    // The two texts read as one: 300 coins and a price of 500 give "300 / 500", the first part
    // tinted. Exactly 500 coins stay white, in step with `Purchase`, which accepts them.
    currentAmount->SetText(std::to_string(have) + " ");
    purchaseAmount->SetText("/ " + std::to_string(price));
    currentAmount->color = have < price ? SHORTFALL_TINT : Color(1, 1, 1, 1);
}

void BundleUI::Show(RectTransform* _buttonRect) {
    if (closeSelectPopups) closeSelectPopups();
    // Read before the fog is switched off, because `Hide` and `OnDestroy` put this value back.
    isFogEnabled = RenderSettings::fog();
    RenderSettings::SetFog(false);
    IsOpen = true;
    menuAnimation->SetEnabled(true);
    if (BackButtonHandler::instance) BackButtonHandler::instance->SetButton(closeButton);
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();
    // A `Hide` still under way must be cut off, or its completion would take interaction away from
    // the popup that has just opened.
    Tween::Cancel(bundleMenu->gameObject());
    Tween::Cancel(gameObject());
    // The menu starts at the pressed button and moves to its place while growing; with null it
    // starts from where it is.
    if (_buttonRect) bundleMenu->transform().SetPosition(_buttonRect->transform().position());
    Tween::Alpha(gameObject(), 1.0f, 0.1f).SetOnStart([this] {
        bundleGroup->interactable = true;
        bundleGroup->blocksRaycasts = true;
    });
    // The anchored position is the menu's local position here: the popup's canvas centre is its origin.
    const Vec3 open = [&] {
        // The tween needs a local position but `bundleStartPos` is an anchored one, so the menu is
        // put there, read and put back within the same call.
        const Vec3 current = bundleMenu->transform().localPosition();
        bundleMenu->SetAnchoredPosition(bundleStartPos);
        const Vec3 target = bundleMenu->transform().localPosition();
        bundleMenu->transform().SetLocalPosition(current);
        return target;
    }();
    Tween::MoveLocal(bundleMenu->gameObject(), open, 0.2f).SetEase(Ease::InSine);
    Tween::Scale(bundleMenu->gameObject(), Vec3(1, 1, 1), 0.2f).SetEase(Ease::InSine);
    if (AnalyticsManager::instance) AnalyticsManager::instance->VirtualPurchaseStep("Menu Open");
}

// Leaves the object active and the countdown running, so the time text is still right when the
// popup opens again.
void BundleUI::Hide() {
    IsOpen = false;
    menuAnimation->SetEnabled(false);
    RenderSettings::SetFog(isFogEnabled);
    if (BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(closeButton);
    Tween::Cancel(bundleMenu->gameObject());
    Tween::Cancel(gameObject());
    Tween::Alpha(gameObject(), 0.0f, 0.1f).SetOnComplete([this] {
        bundleGroup->interactable = false;
        bundleGroup->blocksRaycasts = false;
    });
    Tween::Scale(bundleMenu->gameObject(), Vec3(0, 0, 1), 0.2f).SetEase(Ease::OutSine);
    Engine* engine = Engine::current();
    // The title comes back only when the main scene is the sole one loaded and no run is on; an
    // unset `runStarted` counts as no run.
    const bool onMenu = engine && engine->scenes().loadedScenes().size() == 1 && engine->scenes().activeSceneName() == "Main";
    if (onMenu && !(runStarted && runStarted()) && LoadingManager::instance) LoadingManager::instance->ShowTitleAnimation();
}

void BundleUI::Purchase() {
    if (!bundle || bundle->isPremium) return;
    CurrencyManager* wallet = CurrencyManager::instance;
    // Worked out before the unlock: the price depends on what the player owns, so afterwards it
    // could be lower.
    const Currency price = bundle->ActualCost();
    // Too few coins end the purchase without a message; exactly the price is enough.
    if (!wallet || wallet->Currency.universal() < price.universal()) return;
    if (AnalyticsManager::instance) {
        AnalyticsManager::instance->SpendCurrency(bundle->GetEnglishBundleName(), price);
        AnalyticsManager::instance->VirtualPurchaseStep("Complete");
    }
    // Paid before `UnlockBundle`, so the save made there comes after both the payment and the
    // unlock.
    wallet->RemoveCurrency(price);
    const BundleObject& bought = *bundle;
    UnlockBundle(bought);
    Hide();
}

// Hands the bundle over without checking or taking a price; `Purchase` does both beforehand.
void BundleUI::UnlockBundle(const BundleObject& _bundle) {
    if (UnlocksManager::instance) UnlocksManager::instance->Unlock(_bundle);
    if (SaveManager::instance) SaveManager::instance->Save();
    std::vector<PrizeReward> rewards;
    for (const RewardObject* reward : _bundle.rewards)
        if (reward) rewards.push_back(PrizeManager::Borrow(reward));
    if (_bundle.currency.universal() > 0)
        rewards.push_back(PrizeManager::Coins(BatteryState::Universal, _bundle.currency.universal()));
    if (PrizeManager::instance) {
        PrizeManager::instance->Show({.buttons = {{[] {
                                                       // Runs on a later press, when the manager may be
                                                       // gone, so the instance is looked up again.
                                                       if (PrizeManager::instance) PrizeManager::instance->Hide();
                                                   },
                                                   RewardLabels::CurrentOr("Continue", "Continue")}},
                                      .rewards = rewards,
                                      .noDuplicate = true});
    } else {
        // No reveal panel in this scene: what was paid for is still given, without the show.
        Log::Warning("Bundle: no prize reveal in this scene; the rewards are given at once.");
        for (const PrizeReward& reward : rewards) {
            if (reward->rewardType() == RewardType::Currency) {
                if (CurrencyManager::instance)
                    CurrencyManager::instance->AddCurrency(Currency(0, 0, 0, static_cast<const CoinRewardObject&>(*reward).amount));
            } else if (UnlocksManager::instance) {
                UnlocksManager::instance->Unlock(*reward);
            }
        }
    }
    if (BundleBannerUI::instance) BundleBannerUI::instance->OnBundlePurchased();
}

}  // namespace zk
