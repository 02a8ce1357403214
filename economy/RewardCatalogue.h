#pragma once
#include "economy/RewardObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// The rewards of the game's content, read from the JSON files of "assets/catalogue". Owns every reward;
/// the lists' order is the order of every listing. Bad entries are logged with file and entry and skipped;
/// the default character and one track are always present.
class RewardCatalogue {
public:
    static constexpr std::string_view DEFAULT_CHARACTER_ID = "C_000000";

    /// One file's text, named as the log should name it.
    struct Source {
        std::string file;
        std::string text;
    };
    struct Sources {
        Source tracks, accessories, characters, coins;
    };

    /// Reads "tracks.json", "accessories.json", "characters.json" and "coins.json" from `directory`.
    static RewardCatalogue Load(const std::string& directory);
    static RewardCatalogue Parse(const Sources& sources);

    /// The first reward with this id: characters, tracks, skins, accessories in that order; null when absent.
    const RewardObject* Find(std::string_view unlockId) const;

    std::vector<std::unique_ptr<CharacterRewardObject>> characters;
    std::vector<std::unique_ptr<TrackRewardObject>> tracks;
    std::vector<std::unique_ptr<SkinRewardObject>> skins;
    std::vector<std::unique_ptr<AccessoryRewardObject>> accessories;
    /// Coin packs, never owned.
    std::vector<std::unique_ptr<CoinRewardObject>> coins;
    /// How many entries were rejected while reading.
    int rejectedEntries = 0;
};

/// The value of the audio's `BGMType` with this name, -1 when none has it.
int32_t BgmTypeByName(std::string_view name);

}  // namespace zk
