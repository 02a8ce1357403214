/*
 * Builds a new or a blank save and holds the helpers behind the Validate templates: filling null
 * collections, recognising the tiers owned from the start and saving through SaveManager.
 */
#include "economy/SaveData.h"

#include "economy/SaveManager.h"

namespace zk {

namespace {
// These must match RewardTier::Free and RewardTier::Premium, since ValidateFree passes the tier
// cast to int32_t.
constexpr int32_t TIER_FREE = 0;
constexpr int32_t TIER_PREMIUM = 5;
constexpr const char* DEFAULT_CHARACTER = "C_000000";
}  // namespace

SaveData::SaveData()
    : player_highscore_character(DEFAULT_CHARACTER),
      player_characterSelected(DEFAULT_CHARACTER),
      player_newItems(std::make_shared<StringList>()),
      player_unlocks(std::make_shared<UnlockDictionary>()),
      player_characters(std::make_shared<CharacterDictionary>()),
      player_bundles(std::make_shared<UnlockDictionary>()),
      player_first_open(DateTime::Now()),
      sfxSetting(1),
      bgmSetting(1),
      bloomSetting(-1),
      lastCaseGeneration(DateTime::Now()),
      greenCaseRewards(std::make_shared<StringList>()),
      yellowCaseRewards(std::make_shared<StringList>()),
      redCaseRewards(std::make_shared<StringList>()),
      multiCaseRewards(std::make_shared<StringList>()),
      currentBundleID(std::string()),
      lastBundlePicked(0, DateTimeKind::Local) {}

// Leaves every collection and string null; EnsureCollections fills in the collections later, while
// the strings stay null.
SaveData::SaveData(Empty) {}

void SaveData::EnsureCollections() {
    auto ensure = [](auto& member) {
        using T = typename std::remove_reference_t<decltype(member)>::element_type;
        // Only null pointers are replaced, so a collection shared with another holder stays
        // shared.
        if (!member) member = std::make_shared<T>();
    };
    ensure(player_newItems);
    ensure(player_unlocks);
    ensure(player_characters);
    ensure(player_bundles);
    ensure(greenCaseRewards);
    ensure(yellowCaseRewards);
    ensure(redCaseRewards);
    ensure(multiCaseRewards);
}

void SaveData::SaveAfterValidation() {
    if (SaveManager::instance) SaveManager::instance->Save();
}

bool SaveData::IsFreeOrPremium(int32_t tier) { return tier == TIER_FREE || tier == TIER_PREMIUM; }

}  // namespace zk
