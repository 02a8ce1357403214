/*
 * Reduces the ids in `UnlocksManager::newItems` to the distinct reward types among them, then
 * derives the five markers from those types. Skins count only when they belong to the character on
 * show, so the list has to be recomputed whenever that character changes.
 */
#include "customisation/NewItemsTracker.h"

#include "customisation/CharacterManager.h"
#include "economy/RewardCatalogue.h"
#include "economy/UnlocksManager.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace zk {

void NewItemsTracker::Show(GameObject* marker, bool shown) {
    if (marker) marker->SetActive(shown);
}

std::string NewItemsTracker::CurrentCharacterId() {
    // The character on show, which the carousel changes before the player picks it.
    const CharacterManager* roster = CharacterManager::instance;
    // Without a roster, or before it has a current character, the default character's id stands
    // in.
    if (roster && !roster->currentCharacter.charId.empty()) return roster->currentCharacter.charId;
    return std::string(RewardCatalogue::DEFAULT_CHARACTER_ID);
}

void NewItemsTracker::UpdateNewItemsList() {
    newRewardTypes.clear();
    const UnlocksManager* unlocks = UnlocksManager::instance;
    // Stays null when there is no manager or no list; the loop is then skipped and all the markers
    // go dark.
    const StringList* items = unlocks ? unlocks->newItems.get() : nullptr;
    const std::string current = CurrentCharacterId();
    auto listed = [this](RewardType type) {
        return std::find(newRewardTypes.begin(), newRewardTypes.end(), type) != newRewardTypes.end();
    };
    if (items) {
        for (const auto& id : *items) {
            const RewardObject* reward = id ? unlocks->GetUnlockWithID(*id) : nullptr;
            // Null ids, ids the manager does not know and types already listed are passed over, so
            // each type is entered at most once.
            if (!reward || listed(reward->rewardType())) continue;
            // Another character's skin is skipped without listing the type, so a matching skin
            // later in the list can still light the marker.
            if (const auto* skin = dynamic_cast<const SkinRewardObject*>(reward))
                if (!skin->character || skin->character->unlockId != current) continue;
            newRewardTypes.push_back(reward->rewardType());
        }
    }
    if (newRewardTypes.empty()) {
        for (GameObject* marker : {musicTab, accessoriesTab, characterSelectButton, skins, accessories}) Show(marker, false);
        return;
    }
    // `items` cannot be null here, since types are only added while walking it. The marker needs
    // the shown character's own id in the list; a different new character does not light it.
    Show(characterSelectButton, listed(RewardType::Character) && items->Contains(current));
    const bool skinNew = listed(RewardType::Skin);
    const bool accessoryNew = listed(RewardType::Accessory);
    // The tab holds both kinds, so either one lights it.
    Show(accessoriesTab, skinNew || accessoryNew);
    Show(skins, skinNew);
    Show(accessories, accessoryNew);
    Show(musicTab, listed(RewardType::Track));
}

}  // namespace zk
