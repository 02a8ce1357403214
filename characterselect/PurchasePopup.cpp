/*
 * Runs the purchase of one item over the character select screen. Setup looks the item up, copies
 * its price and lets VirtualPurchaseSetup choose between three looks: affordable, affordable with
 * universal coins, and not affordable. Show then slides the panel in and tries the item on through
 * the screen, and Hide undoes both. Purchase checks the wallet once more, takes the coins, hands
 * over the item, refreshes the screen and ends in Hide. These steps share targetReward and cost,
 * and Hide clears targetReward last because its own steps still need it.
 */
#include "characterselect/PurchasePopup.h"

#include "characterselect/CharacterSelect.h"
#include "characterselect/ScreenText.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorManager.h"
#include "customisation/ItemIcon.h"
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
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/AnalyticsManager.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/BackButtonHandler.h"
#include "shell/LanguageController.h"

namespace zk {

namespace {

// Null when the button, its "Label" child or the Text on it is missing, so callers have to check
// the result.
Text* LabelOf(Button* button) {
    GameObject* label = button ? button->gameObject().Find("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

// Points straight into the screen's selectedCharData, so it shows later changes too and is good
// for use on the spot, not for keeping.
const CharacterSaveData* WornData() { return CharacterSelect::instance ? &CharacterSelect::instance->selectedCharData : nullptr; }

}  // namespace

// A further popup still builds its widgets but leaves `instance` alone. Build comes before the
// last line because it creates the panel that is hidden there; the root object itself stays
// active.
void PurchasePopup::Awake() {
    if (!instance) instance = this;
    Build();
    purchasePopupGroup->gameObject().SetActive(false);
}

// Cancels a slide still running on the panel. The check on `instance` keeps a second popup from
// unregistering the first when it goes.
void PurchasePopup::OnDestroy() {
    if (purchasePopupGroup) Tween::Cancel(purchasePopupGroup->gameObject());
    if (instance == this) instance = nullptr;
}

void PurchasePopup::Build() {
    const Layout layout = Layout::Load("purchasePopup");
    costBoxSize_ = layout.Rect("costBox").size;
    plusSize_ = layout.Rect("plus").size;
    GameObject& root = gameObject();
    RectOf(root).Stretch();
    // A canvas assigned beforehand is kept; otherwise the parent rect serves. Hide takes its width
    // to work out how far the panel must slide.
    if (!masterCanvas)
        if (RectTransform* parent = RectOf(root).parentRect()) masterCanvas = parent;

    // The screen's own buy button and lists lie under the popup: dimmed, so one buy button stands out, and out of reach.
    backdrop = Ui::CreatePanel(root, "Backdrop", layout.Colour("backdrop"));
    backdrop->raycastTarget = true;
    backdrop->gameObject().SetActive(false);

    Image* panel = Ui::CreateImage(root, "Purchase Popup Group", layout.Colour("panel"), layout.Rect("purchasePopup").size);
    panel->cornerRadius = 28;
    purchasePopupGroup = &RectOf(panel->gameObject());
    layout.Place(*purchasePopupGroup, "purchasePopup");
    GameObject& g = panel->gameObject();

    Text* title = Ui::CreateText(g, "Title", "Buy this item?", layout.FontSize("titleFont"), layout.Rect("title").size);
    layout.Place(RectOf(title->gameObject()), "title");
    ScreenText::Localise(title, "purchaseTitle");

    itemName = Ui::CreateText(g, "Item Name", "", layout.FontSize("itemNameFont"), layout.Rect("itemName").size);
    layout.Place(RectOf(itemName->gameObject()), "itemName");
    itemName->bestFit = true;
    // Long names shrink to fit the box, while short ones stop growing at the layout's font size.
    itemName->maxSize = layout.FontSize("itemNameFont");
    icon = ItemIcon::Create(g, "Icon", layout.Rect("icon").size);
    layout.Place(RectOf(icon->gameObject()), "icon");
    itemRarity = Ui::CreateText(g, "Item Rarity", "", layout.FontSize("itemRarityFont"), layout.Rect("itemRarity").size);
    layout.Place(RectOf(itemRarity->gameObject()), "itemRarity");

    Text* priceCaption = Ui::CreateText(g, "Price Caption", "Price", layout.FontSize("priceCaptionFont"),
                                        layout.Rect("priceCaption").size);
    layout.Place(RectOf(priceCaption->gameObject()), "priceCaption");
    priceCaption->color = layout.Colour("priceCaption");
    ScreenText::Localise(priceCaption, "price");

    virtualParent = Ui::CreateElement(g, "Virtual Parent");
    layout.Place(RectOf(*virtualParent), "costBoxes");
    // In the order of the battery state index, green, yellow, red, because SetupCostBox picks a
    // box by that same index. Reordering one without the other would put a price beside the wrong
    // coin.
    const Color coinColors[3] = {ColorManager::highBatteryColor, ColorManager::middleBatteryColor, ColorManager::lowBatteryColor};
    for (int i = 0; i < 3; ++i) {
        Image* box = Ui::CreateImage(*virtualParent, std::string("Cost Box ") + std::to_string(i), layout.Colour("costBox"),
                                     costBoxSize_);
        box->cornerRadius = 14;
        box->raycastTarget = false;
        // A starting position: ArrangeCostBoxes moves the shown boxes whenever the prices are set
        // up.
        layout.Place(RectOf(box->gameObject()), "costBox");
        Image* coin = Ui::CreateImage(box->gameObject(), "Coin", coinColors[i], layout.Rect("costCoin").size);
        coin->cornerRadius = 17;
        coin->raycastTarget = false;
        layout.Place(RectOf(coin->gameObject()), "costCoin");
        Text* amount = Ui::CreateText(box->gameObject(), "Amount", "", layout.FontSize("costAmountFont"),
                                      layout.Rect("costAmount").size);
        layout.Place(RectOf(amount->gameObject()), "costAmount");
        // SetupCostBox writes the amount inside a colour tag, which would show up as plain
        // characters without rich text.
        amount->richText = true;
        costBoxes[static_cast<size_t>(i)] = &box->gameObject();
        colorCurrencyText[static_cast<size_t>(i)] = amount;
    }
    // Three boxes in a row have two gaps, so there is one sign fewer than boxes.
    for (size_t i = 0; i < plusSigns.size(); ++i) {
        Text* plus = Ui::CreateText(*virtualParent, "Plus " + std::to_string(i), "+", layout.FontSize("plusFont"), plusSize_);
        plus->alignment = TextAnchor::MiddleCenter;
        plusSigns[i] = plus;
    }

    const char* infoDefaults[2] = {"Use universal coins to make up the rest?", "Not enough coins"};
    const char* infoLabels[2] = {"useUniversalPrompt", "notEnough"};
    // Both messages take the same place on the panel, which works because VirtualPurchaseSetup
    // turns both off before it shows at most one.
    for (size_t i = 0; i < 2; ++i) {
        Text* info = Ui::CreateText(g, i == 0 ? "Universal Info" : "Not Enough Info", infoDefaults[i], layout.FontSize("infoFont"),
                                    layout.Rect("info").size);
        layout.Place(RectOf(info->gameObject()), "info");
        ScreenText::Localise(info, infoLabels[i]);
        purchaseInfoText[i] = info;
    }

    purchaseButton = Ui::CreateButton(g, "Purchase Button", "", layout.Rect("purchaseButton").size, ColorManager::highBatteryColor,
                                      layout.FontSize("purchaseButtonFont"));
    layout.Place(RectOf(purchaseButton->gameObject()), "purchaseButton");
    purchaseButton->OnClick.Add([this] { Purchase(&RectOf(purchaseButton->gameObject())); }, this);
    const char* buttonDefaults[2] = {"Need", "Buy"};
    const char* buttonLabels[2] = {"need", "buy"};
    // Again two texts in one place: index 0 for a price out of reach, index 1 for one that can be
    // paid. VirtualPurchaseSetup relies on this order.
    for (size_t i = 0; i < 2; ++i) {
        Text* label = Ui::CreateText(purchaseButton->gameObject(), i == 0 ? "Need Label" : "Buy Label", buttonDefaults[i],
                                     layout.FontSize("purchaseButtonFont"), layout.Rect("purchaseButtonText").size);
        layout.Place(RectOf(label->gameObject()), "purchaseButtonText");
        ScreenText::Localise(label, buttonLabels[i]);
        purchaseButtonText[i] = label;
    }
    // The button comes with a label of its own; the two translated labels above stand in for it.
    if (Text* unused = LabelOf(purchaseButton)) unused->gameObject().SetActive(false);
    purchaseShopIcon = Ui::CreateImage(purchaseButton->gameObject(), "Universal Icon", Color::White(),
                                       layout.Rect("universalIcon").size);
    purchaseShopIcon->cornerRadius = 18;
    purchaseShopIcon->raycastTarget = false;
    layout.Place(RectOf(purchaseShopIcon->gameObject()), "universalIcon");
    purchaseUniversalTag = Ui::CreateImage(purchaseButton->gameObject(), "Universal Tag", layout.Colour("universalTag"),
                                           layout.Rect("universalTag").size);
    purchaseUniversalTag->cornerRadius = 12;
    purchaseUniversalTag->raycastTarget = false;
    layout.Place(RectOf(purchaseUniversalTag->gameObject()), "universalTag");
    universalTagText = Ui::CreateText(purchaseUniversalTag->gameObject(), "Amount", "", layout.FontSize("universalTagFont"),
                                      layout.Rect("universalTag").size);
    layout.Place(RectOf(universalTagText->gameObject()), "universalTagText");

    closeButton = Ui::CreateButton(g, "Close Button", "X", layout.Rect("closeButton").size, layout.Colour("closeButton"),
                                   layout.FontSize("closeButtonFont"));
    layout.Place(RectOf(closeButton->gameObject()), "closeButton");
    closeButton->OnClick.Add([this] { Hide(); }, this);
}

// Returns a copy, so the amounts a caller holds stay the same while RemoveCurrency changes the
// wallet. Without a currency manager the wallet is empty.
Currency PurchasePopup::Owned() const { return CurrencyManager::instance ? CurrencyManager::instance->Currency : Currency(); }

void PurchasePopup::Setup(const std::string& _unlockId, bool _show) {
    // The reward is looked up, not owned. An unknown id leaves the texts and prices untouched but
    // targetReward null, and with that Purchase does nothing.
    targetReward = UnlocksManager::instance ? UnlocksManager::instance->GetUnlockWithID(_unlockId) : nullptr;
    if (!targetReward) {
        Log::Warning("The purchase popup has no item with id '{}'.", _unlockId);
        return;
    }
    const std::string displayName = targetReward->RewardName();
    itemName->SetText(displayName);
    ItemIcon::Apply(icon, ItemIcon::CaptionOf(icon), *targetReward);
    const int tier = static_cast<int>(targetReward->tier);
    std::string rarityLabel;
    // The tier indexes the translated labels, so it is checked against both ends of the list. With
    // four labels, tier 4 leaves the text empty and RewardTierName is passed along as the
    // fallback.
    if (LanguageController::instance && tier >= 0 && static_cast<size_t>(tier) < LanguageController::instance->rarityLabels.size())
        rarityLabel = LanguageController::instance->rarityLabels[static_cast<size_t>(tier)];
    itemRarity->SetText(RewardLabels::CurrentOr(rarityLabel, RewardTierName(targetReward->tier)));
    itemRarity->color = ColorManager::instance ? ColorManager::instance->RarityColor(tier) : Color::White();

    virtualParent->SetActive(true);
    // The price has to be stored before VirtualPurchaseSetup, which reads it from the member. The
    // spend worked out here is for the wallet as it is now; Purchase works it out again.
    cost = targetReward->cost;
    use = Owned().GetSpend(cost);
    VirtualPurchaseSetup();
    // With `_show` false the contents are refreshed but a closed popup stays closed. Show doesn't
    // activate the panel itself, so that happens first.
    if (_show) {
        purchasePopupGroup->gameObject().SetActive(true);
        Show();
    }
}

// Fills the price boxes and picks the button label, tag and message from the wallet and the stored
// cost. It can run again after either changes, since it first turns off what an earlier run may
// have shown.
void PurchasePopup::VirtualPurchaseSetup() {
    purchaseButton->gameObject().SetActive(true);
    const Currency owned = Owned();
    SetupCostBox(static_cast<int>(BatteryState::Red), cost.red(), owned.red());
    SetupCostBox(static_cast<int>(BatteryState::Yellow), cost.yellow(), owned.yellow());
    SetupCostBox(static_cast<int>(BatteryState::Green), cost.green(), owned.green());
    // Must follow the three calls above: they decide which boxes are active, and the row is laid
    // out from the active ones.
    ArrangeCostBoxes();
    const bool affordable = owned.CanPurchase(cost);
    for (Text* t : purchaseButtonText) t->gameObject().SetActive(false);
    for (Text* t : purchaseInfoText) t->gameObject().SetActive(false);
    // Only the colour members count: the universal price takes no part in the shortfall.
    const Currency colourCost(cost.green(), cost.yellow(), cost.red(), 0);
    // Asked for 5 green and 3 red with 2 green and 3 red in the wallet, the player is 3 green
    // short, so the tag reads 3.
    const int32_t shortfall = (owned - colourCost).GetDeficitTotal();
    if (affordable) {
        purchaseButtonText[1]->gameObject().SetActive(true);
        // Colours are compared one by one, because a surplus of red can't pay for missing green.
        // If the item is affordable and a colour is still short, universal coins fill the gap, and
        // the tag says how many.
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
    // The tag shows the whole gap in colours, without taking off universal coins the player has: 4
    // short with 1 universal coin still reads 4, here in the warning colour.
    universalTagText->SetText(std::to_string(shortfall));
    universalTagText->color = ColorManager::instance ? ColorManager::instance->GetBatteryColorForState(BatteryState::Red)
                                                     : ColorManager::lowBatteryColor;
    purchaseInfoText[1]->gameObject().SetActive(true);
}

// A colour the price doesn't ask for hides its box. The number is the price, not the holding, and
// it takes the warning colour when that colour alone falls short, even if universal coins can
// cover it: price 5 with 3 owned shows a tinted 5.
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
    // Packs the active boxes to the front in index order, so a hidden colour in the middle leaves
    // no hole in the row.
    for (GameObject* box : costBoxes)
        if (box->activeSelf()) shown[count++] = box;
    const float step = costBoxSize_.x + plusSize_.x;
    // Centres the row on its parent. With boxes 120 wide and signs 28 wide the step is 148: three
    // boxes stand at -148, 0 and 148, two at -74 and 74. With no box the count isn't lowered,
    // since an unsigned 0 minus 1 would wrap to a huge number.
    const float first = -0.5f * step * static_cast<float>(count > 0 ? count - 1 : 0);
    for (size_t i = 0; i < count; ++i) RectOf(*shown[i]).Place({0.5f, 0.5f}, {first + step * static_cast<float>(i), 0}, costBoxSize_);
    for (size_t i = 0; i < plusSigns.size(); ++i) {
        GameObject& plus = plusSigns[i]->gameObject();
        // Sign i stands halfway between boxes i and i + 1 and needs the second of them: with two
        // boxes, sign 0 shows and sign 1 doesn't. Adding on the left avoids the unsigned wrap at a
        // count of 0.
        plus.SetActive(i + 1 < count);
        RectOf(plus).Place({0.5f, 0.5f}, {first + step * (static_cast<float>(i) + 0.5f), 0}, plusSize_);
    }
}

// Opens the popup over the screen: the back button now presses this popup's close button, the
// character stops spinning, and the item on sale is tried on. Setup calls it again when the item
// is replaced while open, so the steps have to bear repeating.
void PurchasePopup::Show() {
    isOpen_ = true;
    if (AnalyticsManager::instance) AnalyticsManager::instance->VirtualPurchaseStep("Menu Open");
    if (BackButtonHandler::instance) BackButtonHandler::instance->SetButton(closeButton);
    CharacterSelect::SetCanSpin(false);
    backdrop->gameObject().SetActive(true);
    if (CharacterSelect* screen = CharacterSelect::instance; screen && screen->playButton && screen->playButton->isShown()) {
        screen->playButton->Hide(false);
        // Set only when this call hid the button, so Hide won't bring back one that was already
        // out of sight. A repeated Show finds the button hidden and leaves the flag as it is.
        hidScreenButton_ = true;
    }
    // A closing slide may still be under way; it is stopped so that it doesn't pull against the
    // opening one.
    Tween::Cancel(purchasePopupGroup->gameObject());
    Tween::MoveLocalX(purchasePopupGroup->gameObject(), 0.0f, animationTime);
    if (targetReward) ShowPreview();
}

// Closes the popup and puts the screen back. The state changes at once, while the panel takes
// animationTime to leave, so isOpen_ is already false during the slide.
void PurchasePopup::Hide() {
    GameObject& panel = purchasePopupGroup->gameObject();
    Tween::Cancel(panel);
    const float canvasWidth = masterCanvas ? masterCanvas->size().x : 540.0f;
    // The target lies past the left edge: a canvas 1080 wide gives -540 - 1300 = -1840. The panel
    // is switched off on arrival so that the slide stays visible, and through a checked Ref
    // because it may be gone by then.
    Tween::MoveLocalX(panel, -(canvasWidth * 0.5f) - 1300.0f, animationTime).SetOnComplete([p = Ref<GameObject>(&panel)] {
        if (GameObject* o = p.get()) o->SetActive(false);
    });
    if (BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(closeButton);
    backdrop->gameObject().SetActive(false);
    CharacterSelect* screen = CharacterSelect::instance;
    if (hidScreenButton_ && screen && screen->playButton) screen->playButton->Show(false);
    hidScreenButton_ = false;
    // Goes back to the character's own track, as trying on a track may have changed the song.
    if (screen && screen->character.track) CharacterSelect::ChangeSong(*screen->character.track, false, true);
    if (targetReward) {
        HidePreview();
        // A character is sold from the screen itself, so spinning and the wide camera return. For
        // other items the back button passes to the general popup's close button, after this
        // popup's own button was removed above; spinning isn't turned back on here.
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

// Trying on goes through the same OnChangeItem call as a tap on a list entry. Characters are left
// out, since they aren't something the shown character can wear.
void PurchasePopup::ShowPreview() {
    if (!targetReward || !CharacterSelect::instance) return;
    if (targetReward->rewardType() == RewardType::Character) return;
    CharacterSelect::instance->OnChangeItem(targetReward->unlockId);
}

// Puts back what the character wears in the slot of the item on sale; other slots were not touched
// by the preview. It needs targetReward to find that slot, so Hide calls it before clearing the
// pointer.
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

// Pays for the item and hands it over. The wallet is read again because it may have changed since
// Setup. A second tap during the closing slide does nothing, as Hide has already cleared
// targetReward.
void PurchasePopup::Purchase(RectTransform* _buttonRect) {
    const Currency owned = Owned();
    if (!targetReward || !owned.CanPurchase(cost)) return;
    // Kept in a local because Hide clears the member, while the steps below still need the item.
    const RewardObject* reward = targetReward;
    // The price turned into the coins really taken: 5 green with 3 green and enough universal
    // coins becomes 3 green and 2 universal. The same amount goes to analytics and out of the
    // wallet.
    use = owned.GetSpend(cost);
    if (AnalyticsManager::instance) {
        AnalyticsManager::instance->SpendCurrency(std::string(RewardTypeName(reward->rewardType())), use);
        AnalyticsManager::instance->VirtualPurchaseStep("Complete");
    }
    if (CurrencyManager::instance) CurrencyManager::instance->RemoveCurrency(use);
    if (PrizeManager::instance) {
        PrizeManager::instance->ShowWithContinue({PrizeManager::Borrow(reward)});
    } else if (UnlocksManager::instance) {
        // A screen without the reveal still gives what was paid for.
        Log::Warning("No prize reveal on this screen; the purchase unlocks '{}' directly.", reward->unlockId);
        UnlocksManager::instance->Unlock(*reward);
    }
    // Brings the screen in line with the purchase by type: an accessory, skin or track is put on
    // first and its list set up after that, while a character gets its unlocked look and a new
    // marker before the select screen is set up.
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
    // Closes after the screen is updated, because HidePreview reads the worn item at this point
    // and puts that one on.
    Hide();
    // Saving last lets the save take in the coins removed and the changes made by the steps above.
    if (SaveManager::instance) SaveManager::instance->Save();
}

}  // namespace zk
