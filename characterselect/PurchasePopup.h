#pragma once
#include "economy/Currency.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <string>

namespace zk {

class Button;
class GameObject;
class Image;
class RectTransform;
class RewardObject;
class Text;

/// Sells one locked item (character, skin, accessory or track) for coins over the character select screen: its
/// name, icon and rarity, the price per coin colour and the universal coins that make up a shortfall; the item is
/// tried on while the popup is open. One per select screen; `instance` is the first one created.
class PurchasePopup : public Component {
public:
    static inline PurchasePopup* instance = nullptr;
    static constexpr float animationTime = 0.3f;

    /// Called once at creation: the first popup becomes `instance`, its widgets are built, the panel starts hidden.
    void Awake() override;
    void OnDestroy() override;

    /// Shows `_unlockId` with its prices; slides in when `_show`. Called again while open, it replaces the item.
    void Setup(const std::string& _unlockId, bool _show);
    void Show();
    void Hide();
    /// The purchase button: takes the coins and hands the item to the prize reveal; nothing when unaffordable.
    void Purchase(RectTransform* _buttonRect);
    void ShowPreview();
    void HidePreview();
    void VirtualPurchaseSetup();
    /// `color` is the battery state's index: Green 0, Yellow 1, Red 2.
    void SetupCostBox(int color, int32_t coinCost, int32_t coinOwned);

    bool IsOpen() const { return isOpen_; }

    RectTransform* masterCanvas = nullptr;
    RectTransform* purchasePopupGroup = nullptr;
    Text* itemName = nullptr;
    Image* icon = nullptr;
    /// Between the screen and the panel while the popup is open: dims the screen and takes its touches.
    Image* backdrop = nullptr;
    Button* closeButton = nullptr;
    Text* itemRarity = nullptr;
    GameObject* virtualParent = nullptr;
    /// First: universal coins make up the difference; second: the player cannot afford the item.
    std::array<Text*, 2> purchaseInfoText{};
    Button* purchaseButton = nullptr;
    /// First: the label when the player cannot afford the item; second: when they can.
    std::array<Text*, 2> purchaseButtonText{};
    Image* purchaseShopIcon = nullptr;
    Image* purchaseUniversalTag = nullptr;
    Text* universalTagText = nullptr;
    /// Indexed by battery state: Green 0, Yellow 1, Red 2.
    std::array<GameObject*, 3> costBoxes{};
    std::array<Text*, 3> colorCurrencyText{};
    /// "+" between the shown price boxes: the price is all of them together, not a choice of one.
    std::array<Text*, 2> plusSigns{};
    Currency cost;
    Currency use;
    const RewardObject* targetReward = nullptr;
    Color notEnoughColor{1.0f, 0.5f, 0.5f, 1.0f};
    Color enoughColor = Color::White();

private:
    void Build();
    Currency Owned() const;
    /// Centres the shown price boxes with a "+" between neighbours.
    void ArrangeCostBoxes();
    /// A price box and a "+" between two, from the popup's layout.
    Vec2 costBoxSize_{120, 60};
    Vec2 plusSize_{28, 44};
    bool isOpen_ = false;
    /// The select screen's own buy button was moved out of sight while the popup is open.
    bool hidScreenButton_ = false;
};

}  // namespace zk
