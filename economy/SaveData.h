#pragma once
#include "economy/CharacterSaveData.h"
#include "economy/Currency.h"
#include "economy/DateTime.h"
#include "economy/Language.h"
#include "economy/TutorialStep.h"
#include "platform/serialization/StringDictionary.h"
#include "platform/serialization/StringList.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zk {

using UnlockDictionary = StringDictionary<bool>;
using CharacterDictionary = StringDictionary<std::shared_ptr<CharacterSaveData>>;

/// All progress of the player, kept in memory for the whole app run and written whole to the save
/// file. Collections and strings may be null, as in a file another writer made; a new save has every
/// collection empty, not null. Collections are shared, so several members (or managers) may hold the
/// same one.
class SaveData {
public:
    /// A new game: the defaults, with the first start and the daily wheel's date read from the local clock. No
    /// bundle has been picked yet (`lastBundlePicked` is the earliest date), so the first start offers one at once.
    SaveData();
    /// Every member at its language-neutral empty value (0, false, null), for a reader to fill.
    struct Empty {};
    explicit SaveData(Empty);

    TutorialStep tutorialStep = TutorialStep::Intro;
    Currency player_currency;
    int32_t player_highScore = 0;
    std::optional<std::string> player_highscore_character;
    std::optional<std::string> player_characterSelected;
    std::shared_ptr<StringList> player_newItems;
    std::shared_ptr<UnlockDictionary> player_unlocks;
    std::shared_ptr<CharacterDictionary> player_characters;
    bool player_consent = false;
    int32_t loginCount = 0;
    bool moreGamesPressed = false;
    std::shared_ptr<UnlockDictionary> player_bundles;
    DateTime player_first_open;
    float sfxSetting = 0;
    float bgmSetting = 0;
    int32_t bloomSetting = 0;
    bool facebookAutoLogin = false;
    Language languageSetting = Language::English;
    DateTime lastCaseGeneration;
    int32_t startEasyCaseIndex = 0;
    int32_t multiCaseIndex = 0;
    std::shared_ptr<StringList> greenCaseRewards;
    std::shared_ptr<StringList> yellowCaseRewards;
    std::shared_ptr<StringList> redCaseRewards;
    std::shared_ptr<StringList> multiCaseRewards;
    int32_t friendsPassed = 0;
    int32_t currentExp = 0;
    std::optional<std::string> currentBundleID;
    DateTime lastBundlePicked;

    // Bringing the dictionaries up to date with the catalogue. Each takes the catalogue entries
    // (objects or pointers with an `unlockId`); all but ValidateFree save afterwards.
    template <typename Characters>
    void ValidateCharacters(const Characters& characters);
    template <typename Rewards>
    void ValidateTracks(const Rewards& unlocks) {
        EnsureCollections();
        AddMissing(*player_unlocks, unlocks);
        SaveAfterValidation();
    }
    template <typename Rewards>
    void ValidateSkins(const Rewards& unlocks) {
        EnsureCollections();
        AddMissing(*player_unlocks, unlocks);
        SaveAfterValidation();
    }
    template <typename Rewards>
    void ValidateAccessories(const Rewards& unlocks) {
        EnsureCollections();
        AddMissing(*player_unlocks, unlocks);
        SaveAfterValidation();
    }
    /// Marks owned every reward of tier Free or Premium and every id in `premiumBundleRewards`.
    template <typename Rewards>
    void ValidateFree(const Rewards& unlocks, std::span<const std::string> premiumBundleRewards = {});
    template <typename Bundles>
    void ValidateBundles(const Bundles& bundles) {
        EnsureCollections();
        AddMissing(*player_bundles, bundles);
        SaveAfterValidation();
    }

    /// Replaces null collections with empty ones, so the game can use every member safely.
    void EnsureCollections();

    std::string ToString() const { return {}; }

private:
    template <typename T>
    static const T& Deref(const T& value) {
        return value;
    }
    template <typename T>
    static const T& Deref(const T* value) {
        return *value;
    }
    template <typename T>
    static const T& Deref(const std::shared_ptr<T>& value) {
        return *value;
    }

    template <typename Rewards>
    void AddMissing(UnlockDictionary& dictionary, const Rewards& rewards) {
        for (const auto& entry : rewards) {
            const auto& id = Deref(entry).unlockId;
            if (!dictionary.ContainsKey(id)) dictionary.Add(id, false);
        }
    }
    /// Saves through the one SaveManager, when it exists.
    static void SaveAfterValidation();
    static bool IsFreeOrPremium(int32_t tier);
};

template <typename Characters>
void SaveData::ValidateCharacters(const Characters& characters) {
    EnsureCollections();
    for (const auto& entry : characters) {
        const auto& character = Deref(entry);
        if (!player_characters->ContainsKey(character.unlockId))
            player_characters->Add(character.unlockId,
                                   std::make_shared<CharacterSaveData>(CharacterSaveData::FromCharacter(character)));
        if (!player_unlocks->ContainsKey(character.unlockId)) player_unlocks->Add(character.unlockId, false);
    }
    SaveAfterValidation();
}

template <typename Rewards>
void SaveData::ValidateFree(const Rewards& unlocks, std::span<const std::string> premiumBundleRewards) {
    EnsureCollections();
    for (const auto& entry : unlocks) {
        const auto& reward = Deref(entry);
        bool owned = IsFreeOrPremium(static_cast<int32_t>(reward.tier));
        for (const std::string& id : premiumBundleRewards) owned |= id == reward.unlockId;
        if (owned) player_unlocks->Set(reward.unlockId, true);
    }
}

}  // namespace zk
