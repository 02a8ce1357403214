#pragma once
#include "economy/RewardTypes.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace zk {

class GameObject;

/// The "new" markers of the character screen, from the list of rewards unlocked but not yet looked at, for the
/// current character (the roster's, not the saved choice).
class NewItemsTracker : public Component {
public:
    /// Recomputes `newRewardTypes` and shows or hides the five markers.
    void UpdateNewItemsList();

    GameObject* musicTab = nullptr;
    GameObject* accessoriesTab = nullptr;
    GameObject* characterSelectButton = nullptr;
    GameObject* skins = nullptr;
    GameObject* accessories = nullptr;
    std::vector<RewardType> newRewardTypes;

private:
    static void Show(GameObject* marker, bool shown);
    static std::string CurrentCharacterId();
};

}  // namespace zk
