#pragma once
#include "platform/core/Component.h"

#include <string>

namespace zk {

class Button;
class GameObject;
class Image;
class RectTransform;
class Toggle;

/// One entry of an item list: the item's icon in a rarity frame, on when it is the one worn, with "new",
/// locked and rental markers; a locked entry's buy button opens the purchase popup.
class ItemTogglePrefab : public Component {
public:
    /// Called once at creation: builds the entry's parts and binds its toggle and buy button.
    void Awake() override;

    /// Shows the item `_unlockId` with `_icon` (an icon name) and marks it by what the character on show wears.
    void Setup(const std::string& _unlockId, const std::string& _icon);
    /// The toggle's change event: a tap on an owned entry puts its item on.
    void OnValueChanged();
    /// The buy button: the purchase popup for the item, once the tutorial is complete.
    void OnPurchase();
    /// Leaves the toggle group and stops answering it: the entry is about to be destroyed.
    void Retire();

    RectTransform* rectTransform = nullptr;
    Toggle* toggle = nullptr;
    Image* icon = nullptr;
    Image* rarityIndicator = nullptr;
    /// The frame's animation runs only for the worn, owned item.
    bool rarityAnimationRunning = false;
    GameObject* newIndicator = nullptr;
    GameObject* selected = nullptr;
    GameObject* unselected = nullptr;
    GameObject* locked = nullptr;
    Button* buyButton = nullptr;
    GameObject* rentalIndicator = nullptr;
    bool isLocked = false;
    std::string unlockId;
    bool retired = false;

private:
    void Build();
    void SetRarityAnimation(bool running);
};

}  // namespace zk
