/*
 * Keeps the roster of characters, decides which one is current and builds dressed models. The
 * roster comes from the UnlocksManager's catalogue, so that manager must exist before `Awake`
 * runs. Selecting by id resolves to a roster position and passes through the index overload, which
 * updates the current state, reads the saved dress and then raises `OnCharacterSelected`.
 * Equipping writes to the saved dress first and reselects, so the current character is rebuilt
 * from the save. Model generation reads the same saved dress directly and does not depend on which
 * character is current.
 */
#include "customisation/CharacterManager.h"

#include "customisation/CharacterLooks.h"
#include "customisation/CharacterRig.h"
#include "economy/RewardCatalogue.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Log.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>

namespace zk {

namespace {

SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

// The returned pointer shares the record held by the save, so `EquipRewardToCharacter` changes the
// save data by writing through it. Null when there is no save, no character table or no entry for
// the id.
std::shared_ptr<CharacterSaveData> SavedDress(std::string_view charId) {
    SaveData* save = Save();
    if (!save || !save->player_characters) return nullptr;
    const auto* found = save->player_characters->Find(charId);
    return found ? *found : nullptr;
}

// An unset id means nothing is worn and gives null, just as an id missing from the list does. Null
// list entries are skipped.
template <typename T>
const T* FirstWithId(const std::vector<const T*>& list, const CharacterSaveData::Id& id) {
    if (!id) return nullptr;
    for (const T* item : list)
        if (item && item->unlockId == *id) return item;
    return nullptr;
}

}  // namespace

void CharacterManager::Awake() {
    if (!RegisterInstance()) return;
    UnlocksManager* unlocks = UnlocksManager::instance;
    if (!unlocks) {
        Log::Error("CharacterManager needs the UnlocksManager; the roster stays empty.");
        return;
    }
    // A roster filled beforehand is kept; the catalogue is used only when it is empty.
    if (characters.empty()) characters = RosterFromCatalogue(unlocks->characters);
    unlocks->ClearRental();
    // Saving here writes back the id that was really selected: an unknown saved id falls to the
    // first character, whose id then replaces it in the save.
    SetCurrentCharacter(SelectedCharacter(), true);
    // `this` is passed as the owner so that `OnDestroy` can remove the listener, whose lambda
    // captures this object.
    unlocks->OnCharacterReset.Add([this] { SetCurrentCharacter(RewardCatalogue::DEFAULT_CHARACTER_ID, true); }, this);
    // A worn item the player lost must not stay on the current character's models.
    unlocks->OnEquipmentReset.Add(
        [this](const std::string& charId, RewardType, const std::string&) {
            // Reselecting the same id reads the dress again from the save; false leaves the saved
            // selection as it is.
            if (charId == currentCharacter.charId) SetCurrentCharacter(charId, false);
        },
        this);
}

void CharacterManager::OnDestroy() {
    if (UnlocksManager::instance) {
        UnlocksManager::instance->OnCharacterReset.RemoveOwner(this);
        UnlocksManager::instance->OnEquipmentReset.RemoveOwner(this);
    }
}

std::vector<CharacterGroup> CharacterManager::RosterFromCatalogue(const std::vector<const CharacterRewardObject*>& catalogue) {
    std::vector<CharacterGroup> groups;
    for (const CharacterRewardObject* character : catalogue) {
        if (!character) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const CharacterGroup& g) { return g.label == character->group; });
        // `insert` returns an iterator to the new group that stays valid even if the vector moved
        // its storage. Characters labelled A, B, A give group A with the first and third, then
        // group B with the second.
        if (group == groups.end()) group = groups.insert(groups.end(), CharacterGroup{character->group, {}});
        group->charList.push_back(character);
    }
    return groups;
}

std::string CharacterManager::SelectedCharacter() const {
    SaveData* save = Save();
    return save ? save->player_characterSelected.value_or("") : std::string();
}

void CharacterManager::SetSelectedCharacter(const std::string& unlockId) {
    if (SaveData* save = Save()) save->player_characterSelected = unlockId;
}

std::pair<int32_t, int32_t> CharacterManager::Find(std::string_view unlockId) const {
    for (size_t g = 0; g < characters.size(); ++g)
        for (size_t i = 0; i < characters[g].charList.size(); ++i)
            if (characters[g].charList[i] && characters[g].charList[i]->unlockId == unlockId)
                return {static_cast<int32_t>(g), static_cast<int32_t>(i)};
    return {-1, -1};
}

void CharacterManager::SetCurrentCharacter(std::string_view _unlockId, bool saveSelected) {
    auto [group, index] = Find(_unlockId);
    if (group < 0) {
        Log::Warning("No character with the id '{}' in the roster; the first character is selected.", _unlockId);
        // With an empty roster 0, 0 is out of range as well; the index overload catches that and
        // logs the error.
        group = index = 0;
    }
    SetCurrentCharacter(group, index, saveSelected);
}

void CharacterManager::SetCurrentCharacter(int32_t _charGroup, int32_t _charIndex, bool saveSelected) {
    const bool inRoster = _charGroup >= 0 && _charGroup < static_cast<int32_t>(characters.size()) && _charIndex >= 0 &&
                          _charIndex < characters[static_cast<size_t>(_charGroup)].Count();
    // An empty roster returns before anything changes, so the previous current character stays and
    // no event is raised.
    if (!inRoster) {
        if (characters.empty() || characters[0].charList.empty()) {
            Log::Error("The character roster is empty; no character can be selected.");
            return;
        }
        Log::Warning("No character at group {}, index {}; the first character is selected.", _charGroup, _charIndex);
        _charGroup = _charIndex = 0;
    }
    const CharacterRewardObject* entry = characters[static_cast<size_t>(_charGroup)][static_cast<size_t>(_charIndex)];
    if (saveSelected) SetSelectedCharacter(entry->unlockId);
    currentCharacterGroup = _charGroup;
    currentCharacterIndex = _charIndex;
    currentCharacterObject = entry;
    currentCharacter = Character(*entry);
    // A saved dress replaces all three items, including with null: an unset accessory id leaves
    // the character without one. Without a saved dress, what `Character` was built with stands.
    if (const auto dress = SavedDress(entry->unlockId); dress && UnlocksManager::instance) {
        const UnlocksManager& unlocks = *UnlocksManager::instance;
        currentCharacter.track = FirstWithId(unlocks.tracks, dress->character_track);
        currentCharacter.skin = FirstWithId(unlocks.skins, dress->character_skin);
        currentCharacter.accessory = FirstWithId(unlocks.accessories, dress->character_accessory);
    }
    // Raised last, so listeners find the indices, the entry and the worn items already updated.
    if (OnCharacterSelected.listenerCount() > 0) OnCharacterSelected.Invoke(*currentCharacterObject);
}

void CharacterManager::EquipRewardToCharacter(const std::string& charId, const RewardObject& data) {
    const auto dress = SavedDress(charId);
    if (!dress) {
        Log::Warning("No saved dress for the character '{}'; '{}' is not equipped.", charId, data.unlockId);
        return;
    }
    switch (data.rewardType()) {
        case RewardType::Track: dress->character_track = data.unlockId; break;
        case RewardType::Skin: dress->character_skin = data.unlockId; break;
        case RewardType::Accessory: dress->character_accessory = data.unlockId; break;
        // Other reward kinds leave before the reselection, so they raise no event.
        default: return;
    }
    // Passing true also stores this character as the saved selection, even if the carousel had
    // only highlighted it without saving.
    if (charId == currentCharacter.charId) SetCurrentCharacter(charId, true);
}

GameObject* CharacterManager::GenerateCharacterGameObject(const CharacterRewardObject& charReward, CharacterRig*& charRig,
                                                          GameObject* parent) {
    const auto [group, index] = Find(charReward.unlockId);
    // The roster entry supplies the prefab and label, while the defaults and the unlock check
    // below use `charReward` itself. A character outside the roster supplies everything itself.
    const CharacterRewardObject& entry = group >= 0 ? *characters[static_cast<size_t>(group)][static_cast<size_t>(index)] : charReward;
    CharacterLooks& looks = CharacterLooks::Shared();
    GameObject* object = Instantiate(looks.ModelPrefab(entry.characterPrefab), entry.rewardLabel, parent);
    charRig = object->GetComponent<CharacterRig>();

    const SkinRewardObject* skin = charReward.defaultSkin;
    const AccessoryRewardObject* accessory = charReward.defaultAccessory;
    if (const auto dress = SavedDress(charReward.unlockId); dress && UnlocksManager::instance) {
        skin = FirstWithId(UnlocksManager::instance->skins, dress->character_skin);
        accessory = FirstWithId(UnlocksManager::instance->accessories, dress->character_accessory);
        // A skin that cannot be found falls back to the default, but an accessory that cannot be
        // found stays null, because wearing none is a valid choice.
        if (!skin) {
            Log::Warning("The saved skin of '{}' is not in the catalogue; its default skin is worn.", charReward.unlockId);
            skin = charReward.defaultSkin;
        }
    }
    if (skin) charRig->SetSkin(*skin);
    charRig->SetAccessory(accessory);

    // Without an UnlocksManager the character counts as locked, so its particles and trails are
    // switched off too.
    const bool unlocked = UnlocksManager::instance && UnlocksManager::instance->CheckUnlocked(charReward);
    charRig->ShowUnlockedVisuals(unlocked);
    if (charRig->particlesParent) charRig->particlesParent->SetActive(unlocked);
    for (TrailRenderer* trail : charRig->trail)
        if (trail) trail->SetEnabled(unlocked);
    return object;
}

int32_t CharacterManager::GetCharacterGroup(const CharacterRewardObject& _character) const {
    // The -1 of a failed search becomes 0, so callers cannot tell an absent character from one in
    // the first group.
    return std::max(Find(_character.unlockId).first, 0);
}

int32_t CharacterManager::GetCharacterIndex(const CharacterRewardObject& _character) const {
    return std::max(Find(_character.unlockId).second, 0);
}

}  // namespace zk
