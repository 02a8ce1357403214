#include "characterselect/PurchasePopup.h"

#include "customisation/CharacterRig.h"
#include "customisation/ColorManager.h"
#include "characterselect/CharacterSelect.h"
#include "characterselect/ItemIcon.h"
#include "characterselect/ScreenText.h"
#include "economy/CurrencyManager.h"
#include "economy/RewardLabels.h"
#include "economy/RewardTypes.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/PrizeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/AnalyticsManager.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/BackButtonHandler.h"
#include "shell/LanguageController.h"

namespace zk {

namespace {

constexpr Color PANEL{0.08f, 0.10f, 0.17f, 0.97f};
constexpr Color BOX{0.14f, 0.17f, 0.27f, 1.0f};
constexpr Vec2 COST_BOX{120.0f, 60.0f};
constexpr float PLUS_GAP = 28.0f;

Text* LabelOf(Button* button) {
    GameObject* label = button ? button->gameObject().Find("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

const CharacterSaveData* WornData() {
    return CharacterSelect::instance ? &CharacterSelect::instance->selectedCharData : nullptr;
}

}  // namespace

void PurchasePopup::Awake() {
    if (!instance) instance = this;
    Build();
    purchasePopupGroup->gameObject().SetActive(false);
}

void PurchasePopup::OnDestroy() {
    if (purchasePopupGroup) Tween::Cancel(purchasePopupGroup->gameObject());
    if (instance == this) instance = nullptr;
}

void PurchasePopup::Build() {
    GameObject& root = gameObject();
    RectOf(root).Stretch();
    if (!masterCanvas)
        if (RectTransform* parent = RectOf(root).parentRect()) masterCanvas = parent;

    // The screen's own buy button and lists lie under the popup: dimmed, so one buy button stands out, and out of reach.
    backdrop = Ui::CreatePanel(root, "Backdrop", Color(0.0f, 0.0f, 0.0f, 0.55f));
    backdrop->raycastTarget = true;
    backdrop->gameObject().SetActive(false);

    Image* panel = Ui::CreateImage(root, "Purchase Popup Group", PANEL, {470, 600});
    panel->cornerRadius = 28;
    purchasePopupGroup = &RectOf(panel->gameObject());
    purchasePopupGroup->Place({0.5f, 0.5f}, {0, -60}, {470, 600});
    GameObject& g = panel->gameObject();

    Text* title = Ui::CreateText(g, "Title", "Buy this item?", 30, {420, 44});
    RectOf(title->gameObject()).Place({0.5f, 1}, {0, -40}, {420, 44});
    ScreenText::Localise(title, "purchaseTitle");

    itemName = Ui::CreateText(g, "Item Name", "", 40, {420, 52});
    RectOf(itemName->gameObject()).Place({0.5f, 1}, {0, -92}, {420, 52});
    itemName->bestFit = true;
    itemName->maxSize = 40;
    icon = ItemIcon::Create(g, "Icon", {120, 120});
    RectOf(icon->gameObject()).Place({0.5f, 1}, {0, -190}, {120, 120});
    itemRarity = Ui::CreateText(g, "Item Rarity", "", 26, {300, 36});
    RectOf(itemRarity->gameObject()).Place({0.5f, 1}, {0, -272}, {300, 36});

    Text* priceCaption = Ui::CreateText(g, "Price Caption", "Price", 22, {300, 28});
    RectOf(priceCaption->gameObject()).Place({0.5f, 1}, {0, -304}, {300, 28});
    priceCaption->color = Color(0.75f, 0.78f, 0.86f, 1.0f);
    ScreenText::Localise(priceCaption, "price");

    virtualParent = Ui::CreateElement(g, "Virtual Parent");
    RectOf(*virtualParent).Place({0.5f, 1}, {0, -352}, {420, 70});
    const Color coinColors[3] = {ColorManager::highBatteryColor, ColorManager::middleBatteryColor, ColorManager::lowBatteryColor};
    for (int i = 0; i < 3; ++i) {
        Image* box = Ui::CreateImage(*virtualParent, std::string("Cost Box ") + std::to_string(i), BOX, COST_BOX);
        box->cornerRadius = 14;
        box->raycastTarget = false;
        RectOf(box->gameObject()).Place({0.5f, 0.5f}, {0, 0}, COST_BOX);
        Image* coin = Ui::CreateImage(box->gameObject(), "Coin", coinColors[i], {34, 34});
        coin->cornerRadius = 17;
        coin->raycastTarget = false;
        RectOf(coin->gameObject()).Place({0, 0.5f}, {26, 0}, {34, 34});
        Text* amount = Ui::CreateText(box->gameObject(), "Amount", "", 28, {76, 44});
        RectOf(amount->gameObject()).Place({1, 0.5f}, {-42, 0}, {76, 44});
        amount->richText = true;
        costBoxes[static_cast<size_t>(i)] = &box->gameObject();
        colorCurrencyText[static_cast<size_t>(i)] = amount;
    }
    for (size_t i = 0; i < plusSigns.size(); ++i) {
        Text* plus = Ui::CreateText(*virtualParent, "Plus " + std::to_string(i), "+", 30, {PLUS_GAP, 44});
        plus->alignment = TextAnchor::MiddleCenter;
        plusSigns[i] = plus;
    }

    const char* infoDefaults[2] = {"Use universal coins to make up the rest?", "Not enough coins"};
    const char* infoLabels[2] = {"useUniversalPrompt", "notEnough"};
    for (size_t i = 0; i < 2; ++i) {
        Text* info = Ui::CreateText(g, i == 0 ? "Universal Info" : "Not Enough Info", infoDefaults[i], 22, {420, 56});
        RectOf(info->gameObject()).Place({0.5f, 1}, {0, -418}, {420, 56});
        ScreenText::Localise(info, infoLabels[i]);
        purchaseInfoText[i] = info;
    }

    purchaseButton = Ui::CreateButton(g, "Purchase Button", "", {300, 90}, ColorManager::highBatteryColor, 34);
    RectOf(purchaseButton->gameObject()).Place({0.5f, 0}, {0, 70}, {300, 90});
    purchaseButton->OnClick.Add([this] { Purchase(&RectOf(purchaseButton->gameObject())); }, this);
    const char* buttonDefaults[2] = {"Need", "Buy"};
    const char* buttonLabels[2] = {"need", "buy"};
    for (size_t i = 0; i < 2; ++i) {
        Text* label = Ui::CreateText(purchaseButton->gameObject(), i == 0 ? "Need Label" : "Buy Label", buttonDefaults[i], 34, {180, 60});
        RectOf(label->gameObject()).Place({0.5f, 0.5f}, {-40, 0}, {180, 60});
        ScreenText::Localise(label, buttonLabels[i]);
        purchaseButtonText[i] = label;
    }
    if (Text* unused = LabelOf(purchaseButton)) unused->gameObject().SetActive(false);
    purchaseShopIcon = Ui::CreateImage(purchaseButton->gameObject(), "Universal Icon", Color::White(), {36, 36});
    purchaseShopIcon->cornerRadius = 18;
    purchaseShopIcon->raycastTarget = false;
    RectOf(purchaseShopIcon->gameObject()).Place({1, 0.5f}, {-96, 0}, {36, 36});
    purchaseUniversalTag = Ui::CreateImage(purchaseButton->gameObject(), "Universal Tag", Color(0, 0, 0, 0.45f), {64, 44});
    purchaseUniversalTag->cornerRadius = 12;
    purchaseUniversalTag->raycastTarget = false;
    RectOf(purchaseUniversalTag->gameObject()).Place({1, 0.5f}, {-40, 0}, {64, 44});
    universalTagText = Ui::CreateText(purchaseUniversalTag->gameObject(), "Amount", "", 26, {64, 44});
    RectOf(universalTagText->gameObject()).Stretch();

    closeButton = Ui::CreateButton(g, "Close Button", "X", {70, 70}, Color(0.93f, 0.35f, 0.35f, 1.0f), 34);
    RectOf(closeButton->gameObject()).Place({1, 1}, {-20, -20}, {70, 70}, {1, 1});
    closeButton->OnClick.Add([this] { Hide(); }, this);
}

Currency PurchasePopup::Owned() const {
    return CurrencyManager::instance ? CurrencyManager::instance->Currency : Currency();
}

void PurchasePopup::Setup(const std::string& _unlockId, bool _show) {
    targetReward = UnlocksManager::instance ? UnlocksManager::instance->GetUnlockWithID(_unlockId) : nullptr;
    if (!targetReward) {
        Log::Warning("The purchase popup has no item with id '{}'.", _unlockId);
        return;
    }
    const std::string displayName = targetReward->RewardName();
    itemName->SetText(displayName);
    ItemIcon::Apply(icon, ItemIcon::CaptionOf(icon), targetReward->icon, displayName);
    const int tier = static_cast<int>(targetReward->tier);
    std::string rarityLabel;
    if (LanguageController::instance && tier >= 0 && static_cast<size_t>(tier) < LanguageController::instance->rarityLabels.size())
        rarityLabel = LanguageController::instance->rarityLabels[static_cast<size_t>(tier)];
    itemRarity->SetText(RewardLabels::CurrentOr(rarityLabel, RewardTierName(targetReward->tier)));
    itemRarity->color = ColorManager::instance ? ColorManager::instance->RarityColor(tier) : Color::White();

    virtualParent->SetActive(true);
    cost = targetReward->cost;
    use = Owned().GetSpend(cost);
    VirtualPurchaseSetup();
    if (_show) {
        purchasePopupGroup->gameObject().SetActive(true);
        Show();
    }
}

void PurchasePopup::VirtualPurchaseSetup() {
    purchaseButton->gameObject().SetActive(true);
    const Currency owned = Owned();
    SetupCostBox(static_cast<int>(BatteryState::Red), cost.red(), owned.red());
    SetupCostBox(static_cast<int>(BatteryState::Yellow), cost.yellow(), owned.yellow());
    SetupCostBox(static_cast<int>(BatteryState::Green), cost.green(), owned.green());
    ArrangeCostBoxes();
    const bool affordable = owned.CanPurchase(cost);
    for (Text* t : purchaseButtonText) t->gameObject().SetActive(false);
    for (Text* t : purchaseInfoText) t->gameObject().SetActive(false);
    // Only the colour members count: the universal price takes no part in the shortfall.
    const Currency colourCost(cost.green(), cost.yellow(), cost.red(), 0);
    const int32_t shortfall = (owned - colourCost).GetDeficitTotal();
    if (affordable) {
        purchaseButtonText[1]->gameObject().SetActive(true);
        const bool coloursSuffice = owned.red() >= cost.red() && owned.yellow() >= cost.yellow() && owned.green() >= cost.green();
        purchaseShopIcon->gameObject().SetActive(!coloursSuffice);
        purchaseUniversalTag->gameObject().SetActive(!coloursSuffice);
        if (coloursSuffice) return;
        universalTagText->SetText(std::to_string(shortfall));
        universalTagText->color = Color::White();
        purchaseInfoText[0]->gameObject().SetActive(true);
        return;
    }
    purchaseButtonText[0]->gameObject().SetActive(true);
    purchaseShopIcon->gameObject().SetActive(true);
    purchaseUniversalTag->gameObject().SetActive(true);
    universalTagText->SetText(std::to_string(shortfall));
    universalTagText->color = ColorManager::instance ? ColorManager::instance->GetBatteryColorForState(BatteryState::Red)
                                                     : ColorManager::lowBatteryColor;
    purchaseInfoText[1]->gameObject().SetActive(true);
}

void PurchasePopup::SetupCostBox(int color, int32_t coinCost, int32_t coinOwned) {
    if (color < 0 || color > 2) return;
    const auto i = static_cast<size_t>(color);
    costBoxes[i]->SetActive(coinCost > 0);
    const Color c = coinOwned < coinCost ? notEnoughColor : enoughColor;
    colorCurrencyText[i]->SetText(ScreenText::ColorTag(c, std::to_string(coinCost)));
}

void PurchasePopup::ArrangeCostBoxes() {
    std::array<GameObject*, 3> shown{};
    size_t count = 0;
    for (GameObject* box : costBoxes)
        if (box->activeSelf()) shown[count++] = box;
    const float step = COST_BOX.x + PLUS_GAP;
    const float first = -0.5f * step * static_cast<float>(count > 0 ? count - 1 : 0);
    for (size_t i = 0; i < count; ++i) RectOf(*shown[i]).Place({0.5f, 0.5f}, {first + step * static_cast<float>(i), 0}, COST_BOX);
    for (size_t i = 0; i < plusSigns.size(); ++i) {
        GameObject& plus = plusSigns[i]->gameObject();
        plus.SetActive(i + 1 < count);
        RectOf(plus).Place({0.5f, 0.5f}, {first + step * (static_cast<float>(i) + 0.5f), 0}, {PLUS_GAP, 44});
    }
}

void PurchasePopup::Show() {
    isOpen_ = true;
    if (AnalyticsManager::instance) AnalyticsManager::instance->VirtualPurchaseStep("Menu Open");
    if (BackButtonHandler::instance) BackButtonHandler::instance->SetButton(closeButton);
    CharacterSelect::SetCanSpin(false);
    backdrop->gameObject().SetActive(true);
    if (CharacterSelect* screen = CharacterSelect::instance; screen && screen->playButton && screen->playButton->isShown()) {
        screen->playButton->Hide(false);
        hidScreenButton_ = true;
    }
    Tween::Cancel(purchasePopupGroup->gameObject());
    Tween::MoveLocalX(purchasePopupGroup->gameObject(), 0.0f, animationTime);
    if (targetReward) ShowPreview();
}

void PurchasePopup::Hide() {
    GameObject& panel = purchasePopupGroup->gameObject();
    Tween::Cancel(panel);
    const float canvasWidth = masterCanvas ? masterCanvas->size().x : 540.0f;
    Tween::MoveLocalX(panel, -(canvasWidth * 0.5f) - 1300.0f, animationTime).SetOnComplete([p = Ref<GameObject>(&panel)] {
        if (GameObject* o = p.get()) o->SetActive(false);
    });
    if (BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(closeButton);
    backdrop->gameObject().SetActive(false);
    CharacterSelect* screen = CharacterSelect::instance;
    if (hidScreenButton_ && screen && screen->playButton) screen->playButton->Show(false);
    hidScreenButton_ = false;
    if (screen && screen->character.track) CharacterSelect::ChangeSong(*screen->character.track, false, true);
    if (targetReward) {
        HidePreview();
        if (targetReward->rewardType() == RewardType::Character) {
            CharacterSelect::SetCanSpin(true);
            if (screen) screen->CameraTween(screen->zoomedOutCam, 0.25f);
        } else if (screen && BackButtonHandler::instance) {
            BackButtonHandler::instance->SetButton(screen->generalPopupCloseButton);
        }
    }
    isOpen_ = false;
    targetReward = nullptr;
}

void PurchasePopup::ShowPreview() {
    if (!targetReward || !CharacterSelect::instance) return;
    if (targetReward->rewardType() == RewardType::Character) return;
    CharacterSelect::instance->OnChangeItem(targetReward->unlockId);
}

void PurchasePopup::HidePreview() {
    const CharacterSaveData* worn = WornData();
    if (!targetReward || !worn) return;
    const CharacterSaveData::Id* slot = nullptr;
    switch (targetReward->rewardType()) {
        case RewardType::Accessory: slot = &worn->character_accessory; break;
        case RewardType::Skin: slot = &worn->character_skin; break;
        case RewardType::Track: slot = &worn->character_track; break;
        default: return;
    }
    if (*slot) CharacterSelect::instance->OnChangeItem(**slot);
}

void PurchasePopup::Purchase(RectTransform* _buttonRect) {
    const Currency owned = Owned();
    if (!targetReward || !owned.CanPurchase(cost)) return;
    const RewardObject* reward = targetReward;
    use = owned.GetSpend(cost);
    if (AnalyticsManager::instance) {
        AnalyticsManager::instance->SpendCurrency(std::string(RewardTypeName(reward->rewardType())), use);
        AnalyticsManager::instance->VirtualPurchaseStep("Complete");
    }
    if (CurrencyManager::instance) CurrencyManager::instance->RemoveCurrency(use);
    if (PrizeManager::instance) {
        const std::string continueText =
            RewardLabels::CurrentOr(LanguageController::instance ? LanguageController::instance->continueLabel : "Continue", "Continue");
        PrizeManager::instance->Show({.buttons = {{[] { if (PrizeManager::instance) PrizeManager::instance->Hide(); }, continueText}},
                                      .rewards = {PrizeManager::Borrow(reward)}});
    } else if (UnlocksManager::instance) {
        // A screen without the reveal still gives what was paid for.
        Log::Warning("No prize reveal on this screen; the purchase unlocks '{}' directly.", reward->unlockId);
        UnlocksManager::instance->Unlock(*reward);
    }
    CharacterSelect* screen = CharacterSelect::instance;
    if (screen) {
        switch (reward->rewardType()) {
            case RewardType::Accessory:
            case RewardType::Skin:
                screen->OnChangeItem(reward->unlockId);
                screen->SetupThemedPopup();
                break;
            case RewardType::Character:
                if (CharacterRig* rig = screen->CurrentRig()) {
                    rig->ShowUnlockedVisuals(true);
                    screen->ShowNewMarker(*rig);
                }
                screen->SetupSelectScreen();
                break;
            case RewardType::Track:
                screen->OnChangeItem(reward->unlockId);
                screen->SetupTrackPopup();
                break;
            default: break;
        }
    }
    Hide();
    if (SaveManager::instance) SaveManager::instance->Save();
}

}  // namespace zk
