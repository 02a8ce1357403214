#include "characterselect/RentalPopup.h"

#include "customisation/CharacterManager.h"
#include "customisation/ColorManager.h"
#include "characterselect/ItemIcon.h"
#include "characterselect/ScreenText.h"
#include "economy/CurrencyManager.h"
#include "economy/RewardLabels.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/PrizeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/AnalyticsManager.h"
#include "shell/LanguageController.h"
#include "shell/LanguageText.h"
#include "shell/PopupManager.h"

namespace zk {

namespace {

constexpr Color SHADE{0, 0, 0, 0.6f};
constexpr Color CARD{0.08f, 0.10f, 0.17f, 0.97f};
constexpr Color BOX{0.14f, 0.17f, 0.27f, 1.0f};

Currency Wallet() { return CurrencyManager::instance ? CurrencyManager::instance->Currency : Currency(); }

const RewardObject* Rental() { return UnlocksManager::instance ? UnlocksManager::instance->currentRental : nullptr; }

Text* Label(GameObject& parent, const char* name, const std::string& text, int size, Vec2 box) {
    Text* t = Ui::CreateText(parent, name, text, size, box);
    t->bestFit = true;
    t->maxSize = size;
    t->wrap = false;
    return t;
}

}  // namespace

void RentalPopup::BuildInto(GameObject& window) {
    Image* shade = Ui::CreatePanel(window, "Rental", SHADE);
    GameObject& page = shade->gameObject();
    auto* popup = page.AddComponent<RentalPopup>();
    popup->eventType = PopupEventTypes::Rental;

    Image* card = Ui::CreateImage(page, "Card", CARD, {470, 600});
    card->cornerRadius = 28;
    RectOf(card->gameObject()).Place({0.5f, 0.5f}, {0, 0}, {470, 600});
    GameObject& body = card->gameObject();
    Text* title = Label(body, "Title", "Rent this item?", 34, {420, 50});
    RectOf(title->gameObject()).Place({0.5f, 1}, {0, -44}, {420, 50});
    ScreenText::Localise(title, "purchaseRental");
    popup->icon = ItemIcon::Create(body, "Icon", {120, 120});
    RectOf(popup->icon->gameObject()).Place({0.5f, 1}, {0, -150}, {120, 120});
    popup->itemRarity = Label(body, "Item Rarity", "", 26, {300, 36});
    RectOf(popup->itemRarity->gameObject()).Place({0.5f, 1}, {0, -232}, {300, 36});

    const Color coinColors[3] = {ColorManager::highBatteryColor, ColorManager::middleBatteryColor, ColorManager::lowBatteryColor};
    for (size_t i = 0; i < 3; ++i) {
        Image* box = Ui::CreateImage(body, "Cost Box " + std::to_string(i), BOX, {420, 58});
        box->cornerRadius = 14;
        box->raycastTarget = false;
        RectOf(box->gameObject()).Place({0.5f, 1}, {0, -290.0f - 66.0f * static_cast<float>(i)}, {420, 58});
        GameObject& b = box->gameObject();
        Image* coin = Ui::CreateImage(b, "Coin", coinColors[i], {34, 34});
        coin->cornerRadius = 17;
        coin->raycastTarget = false;
        RectOf(coin->gameObject()).Place({0, 0.5f}, {30, 0}, {34, 34});
        popup->ownedColorText[i] = Label(b, "Owned", "", 28, {80, 44});
        RectOf(popup->ownedColorText[i]->gameObject()).Place({0, 0.5f}, {100, 0}, {80, 44});
        popup->costColorText[i] = Label(b, "Cost", "", 28, {90, 44});
        RectOf(popup->costColorText[i]->gameObject()).Place({0, 0.5f}, {185, 0}, {90, 44});
        Image* plus = Ui::CreateImage(b, "Universal Coin", Color::White(), {30, 30});
        plus->cornerRadius = 15;
        plus->raycastTarget = false;
        RectOf(plus->gameObject()).Place({1, 0.5f}, {-120, 0}, {30, 30});
        popup->ownedUniversalText[i] = Label(b, "Universal", "", 28, {80, 44});
        RectOf(popup->ownedUniversalText[i]->gameObject()).Place({1, 0.5f}, {-50, 0}, {80, 44});
        popup->universalElements[i].elementList = {&plus->gameObject(), &popup->ownedUniversalText[i]->gameObject()};
        popup->costBoxes[i] = &b;
    }

    Button* buy = Ui::CreateButton(body, "Purchase Button", "", {300, 86}, ColorManager::highBatteryColor, 34);
    RectOf(buy->gameObject()).Place({0.5f, 0}, {0, 120}, {300, 86});
    if (GameObject* unused = buy->gameObject().Find("Label")) unused->SetActive(false);
    const char* defaults[2] = {"Not enough coins", "Buy"};
    const char* labels[2] = {"notEnough", "buy"};
    for (size_t i = 0; i < 2; ++i) {
        Text* t = Label(buy->gameObject(), i == 0 ? "Not Enough Label" : "Buy Label", defaults[i], 30, {250, 60});
        RectOf(t->gameObject()).Stretch({20, 10}, {-20, -10});
        ScreenText::Localise(t, labels[i]);
        popup->purchaseButtonText[i] = t;
    }
    popup->purchaseShopIcon = Ui::CreateImage(buy->gameObject(), "Shop Icon", Color::White(), {30, 30});
    popup->purchaseShopIcon->cornerRadius = 15;
    popup->purchaseShopIcon->raycastTarget = false;
    RectOf(popup->purchaseShopIcon->gameObject()).Place({0, 0.5f}, {26, 0}, {30, 30});
    buy->OnClick.Add([popup, buy] { popup->Purchase(&RectOf(buy->gameObject())); }, popup);

    Button* close = Ui::CreateButton(body, "Close Button", "X", {70, 70}, Color(0.93f, 0.35f, 0.35f, 1.0f), 34);
    RectOf(close->gameObject()).Place({1, 1}, {-14, -14}, {70, 70}, {1, 1});
    close->OnClick.Add([] { if (PopupManager::instance) PopupManager::instance->TriggerPopupOff(); });
    popup->closeButton = close;
}

void RentalPopup::Setup() {
    const RewardObject* rental = Rental();
    if (!rental) return;
    ItemIcon::Apply(icon, ItemIcon::CaptionOf(icon), rental->icon, rental->RewardName());
    const int tier = static_cast<int>(rental->tier);
    std::string rarityLabel;
    if (LanguageController::instance && tier >= 0 && static_cast<size_t>(tier) < LanguageController::instance->rarityLabels.size())
        rarityLabel = LanguageController::instance->rarityLabels[static_cast<size_t>(tier)];
    itemRarity->SetText(RewardLabels::CurrentOr(rarityLabel, RewardTierName(rental->tier)));
    itemRarity->color = ColorManager::instance ? ColorManager::instance->RarityColor(tier) : Color::White();

    const Currency owned = Wallet();
    const Currency& price = rental->cost;
    int32_t counter = owned.universal();
    SetupCostBox(static_cast<int>(BatteryState::Red), price.red(), owned.red(), counter);
    SetupCostBox(static_cast<int>(BatteryState::Yellow), price.yellow(), owned.yellow(), counter);
    SetupCostBox(static_cast<int>(BatteryState::Green), price.green(), owned.green(), counter);

    const bool affordable = owned.CanPurchase(price);
    purchaseButtonText[0]->gameObject().SetActive(!affordable);
    purchaseButtonText[1]->gameObject().SetActive(affordable);
    for (Text* t : purchaseButtonText)
        if (auto* localised = t->gameObject().GetComponent<LanguageText>()) localised->ChangeLanguage();
    purchaseShopIcon->gameObject().SetActive(!affordable);
}

void RentalPopup::SetupCostBox(int color, int32_t coinCost, int32_t owned, int32_t& universalCounter) {
    if (color < 0 || color > 2) return;
    const auto i = static_cast<size_t>(color);
    if (coinCost <= 0) {
        costBoxes[i]->SetActive(false);
        return;
    }
    costBoxes[i]->SetActive(true);
    costColorText[i]->SetText(" / " + std::to_string(coinCost));
    ownedColorText[i]->SetText(std::to_string(owned));
    if (owned >= coinCost) {
        SetupUniversalCost(color, false);
        ownedColorText[i]->color = enoughColor;
        return;
    }
    const int32_t shortfall = coinCost - owned;
    if (universalCounter <= 0) {
        SetupUniversalCost(color, false);
        ownedColorText[i]->color = notEnoughColor;
    } else if (universalCounter >= shortfall) {
        SetupUniversalCost(color, true);
        ownedUniversalText[i]->SetText(std::to_string(shortfall));
        universalCounter -= shortfall;
        ownedUniversalText[i]->color = enoughColor;
        ownedColorText[i]->color = enoughColor;
    } else {
        SetupUniversalCost(color, true);
        ownedUniversalText[i]->SetText(std::to_string(universalCounter));
        universalCounter = 0;
        ownedUniversalText[i]->color = notEnoughColor;
        ownedColorText[i]->color = notEnoughColor;
    }
}

void RentalPopup::SetupUniversalCost(int color, bool isActive) {
    if (color < 0 || color > 2) return;
    for (GameObject* element : universalElements[static_cast<size_t>(color)].elementList)
        if (element) element->SetActive(isActive);
}

void RentalPopup::Purchase(RectTransform* _buttonRect) {
    const RewardObject* rental = Rental();
    const Currency owned = Wallet();
    if (!rental || !owned.CanPurchase(rental->cost)) return;
    const Currency spend = owned.GetSpend(rental->cost);
    if (AnalyticsManager::instance) {
        AnalyticsManager::instance->SpendCurrency(std::string(RewardTypeName(rental->rewardType())), spend);
        AnalyticsManager::instance->VirtualPurchaseStep("Complete");
    }
    if (CurrencyManager::instance) CurrencyManager::instance->RemoveCurrency(spend);
    if (PopupManager::instance) PopupManager::instance->TriggerPopupOff();
    if (PrizeManager::instance) {
        const std::string continueText =
            RewardLabels::CurrentOr(LanguageController::instance ? LanguageController::instance->continueLabel : "Continue", "Continue");
        PrizeManager::instance->Show({.buttons = {{[] { if (PrizeManager::instance) PrizeManager::instance->Hide(); }, continueText}},
                                      .rewards = {PrizeManager::Borrow(rental)}});
    } else if (UnlocksManager::instance) {
        Log::Warning("No prize reveal on this screen; the rental '{}' is unlocked directly.", rental->unlockId);
        UnlocksManager::instance->Unlock(*rental);
    }
    if (CharacterManager* roster = CharacterManager::instance) {
        switch (rental->rewardType()) {
            case RewardType::Accessory:
            case RewardType::Track:
                roster->EquipRewardToCharacter(roster->currentCharacter.charId, *rental);
                break;
            case RewardType::Skin:
                if (const auto* skin = dynamic_cast<const SkinRewardObject*>(rental); skin && skin->character) {
                    // Equipping the current character announces the change itself; it is announced once.
                    const bool current = skin->character->unlockId == roster->currentCharacter.charId;
                    roster->EquipRewardToCharacter(skin->character->unlockId, *rental);
                    if (!current) roster->SetCurrentCharacter(skin->character->unlockId, true);
                }
                break;
            case RewardType::Character:
                roster->SetCurrentCharacter(rental->unlockId, true);
                break;
            default: break;
        }
    }
    if (SaveManager::instance) SaveManager::instance->Save();
}

}  // namespace zk
