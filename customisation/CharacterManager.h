#pragma once
#include "customisation/CharacterTypes.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class CharacterRig;

/// The roster of playable characters in ordered groups, the current character and what it wears (kept in
/// the save), and the builder of every dressed character model. Every change of the current character is
/// announced through `OnCharacterSelected`, synchronously, inside `SetCurrentCharacter`.
class CharacterManager : public Singleton<CharacterManager> {
public:
    /// Single-instance rule; the roster from the unlocks' catalogue; the rental cleared; the saved choice made current.
    void Awake() override;
    void OnDestroy() override;

    /// Raised after every change of the current character, with its catalogue entry.
    static inline Event<const CharacterRewardObject&> OnCharacterSelected;

    /// One group per catalogue `group` name, in the order the names first appear.
    static std::vector<CharacterGroup> RosterFromCatalogue(const std::vector<const CharacterRewardObject*>& catalogue);

    /// The unlock id of the character the player last chose (the save's selection); empty without a save.
    std::string SelectedCharacter() const;
    void SetSelectedCharacter(const std::string& unlockId);

    /// The first roster entry with that id becomes current; an unknown id selects group 0, index 0.
    void SetCurrentCharacter(std::string_view _unlockId, bool saveSelected);
    /// The choice is stored in the save data when `saveSelected`; writing the file is the caller's.
    void SetCurrentCharacter(int32_t _charGroup, int32_t _charIndex, bool saveSelected);
    /// Records that the character wears the track, skin or accessory; other kinds change nothing. The caller saves.
    void EquipRewardToCharacter(const std::string& charId, const RewardObject& data);
    /// The character's model dressed in its saved skin and accessory, greyed when not owned. The caller owns it.
    GameObject* GenerateCharacterGameObject(const CharacterRewardObject& charReward, CharacterRig*& charRig,
                                            GameObject* parent = nullptr);
    /// Group index, and index within the group, of the first entry with the character's id; 0 when absent.
    int32_t GetCharacterGroup(const CharacterRewardObject& _character) const;
    int32_t GetCharacterIndex(const CharacterRewardObject& _character) const;

    /// Group order is the carousel's platforms from top to bottom; order within a group is round a platform.
    std::vector<CharacterGroup> characters;
    Character currentCharacter;
    const CharacterRewardObject* currentCharacterObject = nullptr;
    int32_t currentCharacterGroup = 0;
    int32_t currentCharacterIndex = 0;

private:
    /// Group and index of the first entry with that id, or (-1, -1).
    std::pair<int32_t, int32_t> Find(std::string_view unlockId) const;
};

}  // namespace zk
