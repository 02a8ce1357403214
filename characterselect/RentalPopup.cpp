/*
 * Offers the current rental for coins on a page of its own. BuildInto makes the page, adds the
 * popup component to it and fills in its widget pointers, so it has to run before Setup. Setup and
 * Purchase each ask the unlocks manager for the rental and the currency manager for the wallet,
 * and keep neither between calls. Setup shares the universal coins out over the three price rows,
 * and Purchase pays, closes the page, hands the item over and puts it on.
 */
#include "characterselect/RentalPopup.h"

#include "characterselect/ScreenText.h"
#include "customisation/CharacterManager.h"
#include "customisation/ColorManager.h"
#include "customisation/ItemIcon.h"
#include "economy/CurrencyManager.h"
#include "economy/RewardLabels.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/PrizeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/AnalyticsManager.h"
#include "shell/LanguageController.h"
#include "shell/LanguageText.h"
#include "shell/PopupManager.h"

namespace zk {

namespace {

// A copy of the wallet, or an empty one without a currency manager, so its amounts don't move
// while a caller works with them.
Currency Wallet() { return CurrencyManager::instance ? CurrencyManager::instance->Currency : Currency(); }

// Null when there is no unlocks manager or nothing is up for rent; both callers stop in that case.
const RewardObject* Rental() { return UnlocksManager::instance ? UnlocksManager::instance->currentRental : nullptr; }

// Text on one line that shrinks to fit its box and grows no larger than `size`.
Text* Label(GameObject& parent, const char* name, const std::string& text, int size, Vec2 box) {
    Text* t = Ui::CreateText(parent, name, text, size, box);
    t->bestFit = true;
    t->maxSize = size;
    t->wrap = false;
    return t;
}

}  // namespace

// Works on the component it adds to the new page, not on an existing popup. The widgets are
// created here once; texts that depend on the rental stay empty until Setup.
void RentalPopup::BuildInto(GameObject& window) {
    const Layout layout = Layout::Load("rentalPopup");
    const auto size = [&layout](std::string_view name) { return layout.Rect(name).size; };
    Image* shade = Ui::CreatePanel(window, "Rental", layout.Colour("shade"));
    GameObject& page = shade->gameObject();
    auto* popup = page.AddComponent<RentalPopup>();
    popup->eventType = PopupEventTypes::Rental;

    Image* card = Ui::CreateImage(page, "Card", layout.Colour("card"), size("card"));
    card->cornerRadius = 28;
    layout.Place(RectOf(card->gameObject()), "card");
    GameObject& body = card->gameObject();
    Text* title = Label(body, "Title", "Rent this item?", layout.FontSize("titleFont"), size("title"));
    layout.Place(RectOf(title->gameObject()), "title");
    ScreenText::Localise(title, "purchaseRental");
    popup->icon = ItemIcon::Create(body, "Icon", size("icon"));
    layout.Place(RectOf(popup->icon->gameObject()), "icon");
    popup->itemRarity = Label(body, "Item Rarity", "", layout.FontSize("itemRarityFont"), size("itemRarity"));
    layout.Place(RectOf(popup->itemRarity->gameObject()), "itemRarity");
    const LayoutRect firstBox = layout.Rect("costBox");
    const int amountFont = layout.FontSize("amountFont");

    // Green, yellow, red, matching the battery state index by which SetupCostBox finds a row.
    const Color coinColors[3] = {ColorManager::highBatteryColor, ColorManager::middleBatteryColor, ColorManager::lowBatteryColor};
    for (size_t i = 0; i < 3; ++i) {
        Image* box = Ui::CreateImage(body, "Cost Box " + std::to_string(i), layout.Colour("costBox"), firstBox.size);
        box->cornerRadius = 14;
        box->raycastTarget = false;
        LayoutRect row = firstBox;
        // The rows run downwards at a fixed distance: with a step of 70 they lie 0, 70 and 140
        // below the first. Their places don't change later, so a hidden row leaves its space
        // empty.
        row.position.y -= layout.Number("costBoxStep") * static_cast<float>(i);
        row.ApplyTo(RectOf(box->gameObject()));
        GameObject& b = box->gameObject();
        Image* coin = Ui::CreateImage(b, "Coin", coinColors[i], size("costCoin"));
        coin->cornerRadius = 17;
        coin->raycastTarget = false;
        layout.Place(RectOf(coin->gameObject()), "costCoin");
        popup->ownedColorText[i] = Label(b, "Owned", "", amountFont, size("owned"));
        layout.Place(RectOf(popup->ownedColorText[i]->gameObject()), "owned");
        popup->costColorText[i] = Label(b, "Cost", "", amountFont, size("cost"));
        layout.Place(RectOf(popup->costColorText[i]->gameObject()), "cost");
        Image* plus = Ui::CreateImage(b, "Universal Coin", Color::White(), size("universalCoin"));
        plus->cornerRadius = 15;
        plus->raycastTarget = false;
        layout.Place(RectOf(plus->gameObject()), "universalCoin");
        popup->ownedUniversalText[i] = Label(b, "Universal", "", amountFont, size("ownedUniversal"));
        layout.Place(RectOf(popup->ownedUniversalText[i]->gameObject()), "ownedUniversal");
        // The universal coin and its number form one group, so SetupUniversalCost can switch them
        // together.
        popup->universalElements[i].elementList = {&plus->gameObject(), &popup->ownedUniversalText[i]->gameObject()};
        popup->costBoxes[i] = &b;
    }

    Button* buy = Ui::CreateButton(body, "Purchase Button", "", size("purchaseButton"), ColorManager::highBatteryColor,
                                   layout.FontSize("purchaseButtonFont"));
    layout.Place(RectOf(buy->gameObject()), "purchaseButton");
    // The button's built-in label is hidden, because the two translated labels below take its
    // place.
    if (GameObject* unused = buy->gameObject().Find("Label")) unused->SetActive(false);
    const char* defaults[2] = {"Not enough coins", "Buy"};
    const char* labels[2] = {"notEnough", "buy"};
    // Index 0 is for a price out of reach, index 1 for one that can be paid; Setup turns on
    // exactly one of them, so they can share a place.
    for (size_t i = 0; i < 2; ++i) {
        Text* t = Label(buy->gameObject(), i == 0 ? "Not Enough Label" : "Buy Label", defaults[i],
                        layout.FontSize("purchaseButtonTextFont"), {250, 60});
        layout.Place(RectOf(t->gameObject()), "purchaseButtonText");
        ScreenText::Localise(t, labels[i]);
        popup->purchaseButtonText[i] = t;
    }
    popup->purchaseShopIcon = Ui::CreateImage(buy->gameObject(), "Shop Icon", Color::White(), size("shopIcon"));
    popup->purchaseShopIcon->cornerRadius = 15;
    popup->purchaseShopIcon->raycastTarget = false;
    layout.Place(RectOf(popup->purchaseShopIcon->gameObject()), "shopIcon");
    // The popup and the button belong to the same page, so the handler can hold plain pointers to
    // both.
    buy->OnClick.Add([popup, buy] { popup->Purchase(&RectOf(buy->gameObject())); }, popup);

    Button* close = Ui::CreateButton(body, "Close Button", "X", size("closeButton"), layout.Colour("closeButton"),
                                     layout.FontSize("closeButtonFont"));
    layout.Place(RectOf(close->gameObject()), "closeButton");
    // Closing goes through the popup manager rather than hiding the page here, the same way
    // Purchase closes it.
    close->OnClick.Add([] {
        if (PopupManager::instance) PopupManager::instance->TriggerPopupOff();
    });
    popup->closeButton = close;
}

// Fills the page from the rental and the wallet as they are now; it has to run again when either
// changes. Without a rental the page keeps its earlier contents.
void RentalPopup::Setup() {
    const RewardObject* rental = Rental();
    if (!rental) return;
    ItemIcon::Apply(icon, ItemIcon::CaptionOf(icon), *rental);
    const int tier = static_cast<int>(rental->tier);
    std::string rarityLabel;
    // A tier outside the translated labels leaves the text empty, and RewardTierName is handed on
    // as the fallback.
    if (LanguageController::instance && tier >= 0 && static_cast<size_t>(tier) < LanguageController::instance->rarityLabels.size())
        rarityLabel = LanguageController::instance->rarityLabels[static_cast<size_t>(tier)];
    itemRarity->SetText(RewardLabels::CurrentOr(rarityLabel, RewardTierName(rental->tier)));
    itemRarity->color = ColorManager::instance ? ColorManager::instance->RarityColor(tier) : Color::White();

    const Currency owned = Wallet();
    const Currency& price = rental->cost;
    // A running count of universal coins, lowered by each row that uses some, so no coin is
    // promised twice. With 5 coins, red short by 3 and yellow short by 4, red takes 3 and yellow
    // gets the remaining 2, which isn't enough; a shortfall in green then finds none. The order of
    // the calls sets who is served first.
    int32_t counter = owned.universal();
    SetupCostBox(static_cast<int>(BatteryState::Red), price.red(), owned.red(), counter);
    SetupCostBox(static_cast<int>(BatteryState::Yellow), price.yellow(), owned.yellow(), counter);
    SetupCostBox(static_cast<int>(BatteryState::Green), price.green(), owned.green(), counter);

    // The button follows the wallet's own check of the whole price, not the colours of the rows.
    const bool affordable = owned.CanPurchase(price);
    purchaseButtonText[0]->gameObject().SetActive(!affordable);
    purchaseButtonText[1]->gameObject().SetActive(affordable);
    for (Text* t : purchaseButtonText)
        if (auto* localised = t->gameObject().GetComponent<LanguageText>()) localised->ChangeLanguage();
    purchaseShopIcon->gameObject().SetActive(!affordable);
}

// Shows one row as owned / price and covers a shortfall from `universalCounter`, which it lowers
// for the rows after it. A colour that isn't part of the price hides its row and leaves the
// counter alone.
void RentalPopup::SetupCostBox(int color, int32_t coinCost, int32_t owned, int32_t& universalCounter) {
    if (color < 0 || color > 2) return;
    const auto i = static_cast<size_t>(color);
    if (coinCost <= 0) {
        costBoxes[i]->SetActive(false);
        return;
    }
    costBoxes[i]->SetActive(true);
    // The separator belongs to the price text; next to the owned amount the row reads "3 / 5".
    costColorText[i]->SetText(" / " + std::to_string(coinCost));
    ownedColorText[i]->SetText(std::to_string(owned));
    if (owned >= coinCost) {
        SetupUniversalCost(color, false);
        ownedColorText[i]->color = enoughColor;
        return;
    }
    // Positive from here on, since rows with enough of their own colour have returned. The
    // examples below take a price of 5 with 3 owned, a shortfall of 2.
    const int32_t shortfall = coinCost - owned;
    if (universalCounter <= 0) {
        // With no universal coins left, the coin and its number stay hidden and the owned amount
        // alone carries the warning colour.
        SetupUniversalCost(color, false);
        ownedColorText[i]->color = notEnoughColor;
    } else if (universalCounter >= shortfall) {
        // With 4 universal coins left, the row shows the 2 it needs, passes 2 on to the next row
        // and counts as paid.
        SetupUniversalCost(color, true);
        ownedUniversalText[i]->SetText(std::to_string(shortfall));
        universalCounter -= shortfall;
        ownedUniversalText[i]->color = enoughColor;
        ownedColorText[i]->color = enoughColor;
    } else {
        // With 1 left, the row shows that 1 and uses it up, but both numbers take the warning
        // colour because the price still isn't met.
        SetupUniversalCost(color, true);
        ownedUniversalText[i]->SetText(std::to_string(universalCounter));
        universalCounter = 0;
        ownedUniversalText[i]->color = notEnoughColor;
        ownedColorText[i]->color = notEnoughColor;
    }
}

// Hides or shows the universal part of a row without touching its number, which SetupCostBox
// writes whenever it turns the part on.
void RentalPopup::SetupUniversalCost(int color, bool isActive) {
    if (color < 0 || color > 2) return;
    for (GameObject* element : universalElements[static_cast<size_t>(color)].elementList)
        if (element) element->SetActive(isActive);
}

// Reads the rental and the wallet again instead of trusting what the page shows, as both may have
// changed since Setup. Without a rental or enough coins it returns before anything is spent.
void RentalPopup::Purchase(RectTransform* _buttonRect) {
    const RewardObject* rental = Rental();
    const Currency owned = Wallet();
    if (!rental || !owned.CanPurchase(rental->cost)) return;
    // The coins really taken, with universal ones in place of missing colours; analytics and the
    // wallet get the same amount.
    const Currency spend = owned.GetSpend(rental->cost);
    if (AnalyticsManager::instance) {
        AnalyticsManager::instance->SpendCurrency(std::string(RewardTypeName(rental->rewardType())), spend);
        AnalyticsManager::instance->VirtualPurchaseStep("Complete");
    }
    if (CurrencyManager::instance) CurrencyManager::instance->RemoveCurrency(spend);
    // The rental page closes before the prize reveal opens.
    if (PopupManager::instance) PopupManager::instance->TriggerPopupOff();
    if (PrizeManager::instance) {
        PrizeManager::instance->ShowWithContinue({PrizeManager::Borrow(rental)});
    } else if (UnlocksManager::instance) {
        Log::Warning("No prize reveal on this screen; the rental '{}' is unlocked directly.", rental->unlockId);
        UnlocksManager::instance->Unlock(*rental);
    }
    // The item goes straight into use. Accessories and tracks go on the current character, a skin
    // goes on the character it belongs to, and a rented character becomes the current one.
    if (CharacterManager* roster = CharacterManager::instance) {
        switch (rental->rewardType()) {
            case RewardType::Accessory:
            case RewardType::Track: roster->EquipRewardToCharacter(roster->currentCharacter.charId, *rental); break;
            case RewardType::Skin:
                if (const auto* skin = dynamic_cast<const SkinRewardObject*>(rental); skin && skin->character) {
                    // Equipping the current character announces the change itself; it is announced once.
                    const bool current = skin->character->unlockId == roster->currentCharacter.charId;
                    roster->EquipRewardToCharacter(skin->character->unlockId, *rental);
                    if (!current) roster->SetCurrentCharacter(skin->character->unlockId, true);
                }
                break;
            case RewardType::Character: roster->SetCurrentCharacter(rental->unlockId, true); break;
            default: break;
        }
    }
    // Saved after the coins are gone and the item is in use, so the save can take in both.
    if (SaveManager::instance) SaveManager::instance->Save();
}

}  // namespace zk
