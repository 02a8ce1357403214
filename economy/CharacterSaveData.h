#pragma once
#include <optional>
#include <string>

namespace zk {

/// What one character wears: unlock ids of its music track, skin and accessory (each may be null).
class CharacterSaveData {
public:
    using Id = std::optional<std::string>;

    CharacterSaveData() = default;
    CharacterSaveData(Id track, Id skin, Id accessory)
        : character_track(std::move(track)), character_skin(std::move(skin)), character_accessory(std::move(accessory)) {}
    /// What a character wears when new: the unlock ids of its default track, skin and accessory.
    template <typename CharacterReward>
    static CharacterSaveData FromCharacter(const CharacterReward& character) {
        return {IdOf(character.defaultTrack), IdOf(character.defaultSkin), IdOf(character.defaultAccessory)};
    }

    Id character_track;
    Id character_skin;
    Id character_accessory;

    bool operator==(const CharacterSaveData&) const = default;

private:
    template <typename Reward>
    static Id IdOf(const Reward& reward) {
        if (!reward) return std::nullopt;
        return Id(reward->unlockId);
    }
};

}  // namespace zk
