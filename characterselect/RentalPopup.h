#pragma once
#include "platform/core/Math.h"
#include "shell/PopupEventObject.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zk {

class GameObject;
class Image;
class RectTransform;
class Text;

/// The objects that show the universal-coin part of one colour's box.
struct UniversalElementList {
    std::vector<GameObject*> elementList;
};

/// The offer to buy the current rental for good: per coin colour what the player owns against the price and the
/// universal coins that make up a shortfall. A child of the shared popup window.
class RentalPopup : public PopupEventObject {
public:
    /// Builds the popup under the popup window (the manager's builder hook).
    static void BuildInto(GameObject& window);

    /// Called by the popup manager before the popup shows: fills it from the current rental.
    void Setup() override;
    /// The buy button: pays, closes the window and hands the rental to the prize reveal for good.
    void Purchase(RectTransform* _buttonRect);
    /// `color` is the battery state's index (Green 0, Yellow 1, Red 2); `universalCounter` is lowered by what it uses.
    void SetupCostBox(int color, int32_t coinCost, int32_t owned, int32_t& universalCounter);
    void SetupUniversalCost(int color, bool isActive);

    Image* icon = nullptr;
    Text* itemRarity = nullptr;
    /// First: the label when the player cannot afford the item; second: when they can.
    std::array<Text*, 2> purchaseButtonText{};
    Image* purchaseShopIcon = nullptr;
    std::array<GameObject*, 3> costBoxes{};
    std::array<Text*, 3> ownedColorText{};
    std::array<Text*, 3> costColorText{};
    std::array<Text*, 3> ownedUniversalText{};
    std::array<UniversalElementList, 3> universalElements;
    Color notEnoughColor{1.0f, 0.5f, 0.5f, 1.0f};
    Color enoughColor = Color::White();
};

}  // namespace zk
