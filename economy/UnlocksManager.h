#pragma once
#include "economy/RewardBundle.h"
#include "economy/RewardCatalogue.h"
#include "economy/SaveData.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// The catalogue and every ownership question, answered from the save's unlock dictionary; the one current
/// rental (memory only), the newly unlocked items and the bundle on offer. Lives on its own root object.
class UnlocksManager : public Singleton<UnlocksManager> {
public:
    /// Single-instance rule, the catalogue read from `catalogueDirectory` (the assets' "catalogue" when empty), then Reset.
    void Awake() override;

    static inline std::string catalogueDirectory;
    /// The bundles, read in Awake after the catalogue and before the first set-up; the store sets it at start.
    static inline std::function<std::vector<const RewardBundle*>()> bundleSource;

    /// Replaces the catalogue (the four lists and the coin packs). Run Reset afterwards.
    void SetCatalogue(RewardCatalogue catalogue);
    const RewardCatalogue& catalogue() const { return catalogue_; }

    /// False for coins; true for the current rental unless `excludeRental`; else the save's entry (logged when missing).
    bool CheckUnlocked(const RewardObject& unlockable, bool excludeRental = false) const;
    bool CheckUnlocked(std::string_view unlockId, bool excludeRental = false) const;
    /// How many of the bundle's rewards are owned (the rental counts); 0 when the bundle is not listed.
    int32_t CheckUnlocked(const RewardBundle& bundle) const;

    const RewardObject* GetUnlockWithID(std::string_view unlockId) const;
    /// Characters, tracks, skins, accessories, in that order (the order of every listing below).
    std::vector<const RewardObject*> GetAllRewards() const;
    std::vector<const RewardObject*> GetAllLocked() const;
    std::vector<const RewardObject*> GetAllUnlocked() const;
    /// With `onlyUnlockable`, only those not owned (the rental counting as owned).
    std::vector<const RewardObject*> GetRewardsOfTier(RewardTier tier, bool onlyUnlockable) const;
    /// Rewards a prize may still give: not owned, neither Free nor Premium, and for a skin its character owned.
    std::vector<const RewardObject*> GetPossibleNewPrizes(bool excludeRentals) const;

    /// Owned for good and listed as new; ends its rental; saves; reports the unlock and the Collector progress.
    void Unlock(const RewardObject& unlockable);
    void Unlock(const RewardBundle& bundle);
    /// Every locked reward at once (a debug aid), saved once.
    void UnlockAll();
    /// After a rental changed: every character wears only what it owns and a lost selected character falls back to the default.
    void ClearRental();

    /// Takes the save's collections, fills a first start, picks the bundle on offer and validates the save.
    void Reset();
    void InitialLoad();
    /// The seven-day bundle rotation.
    void BundlesSetup();

    std::vector<const CharacterRewardObject*> characters;
    std::vector<const TrackRewardObject*> tracks;
    std::vector<const SkinRewardObject*> skins;
    std::vector<const AccessoryRewardObject*> accessories;
    std::vector<const CoinRewardObject*> coins;
    /// The bundles, set by the store; the first takes no part in the rotation.
    std::vector<const RewardBundle*> bundles;

    std::shared_ptr<UnlockDictionary> unlocksDictionary;
    std::shared_ptr<UnlockDictionary> bundlesDictionary;
    std::shared_ptr<StringList> newItems;
    const RewardObject* currentRental = nullptr;
    const RewardBundle* currentBundle = nullptr;

    /// A reward owned for good, with its English name (analytics).
    Event<const RewardObject&, const std::string&> OnUnlocked;
    Event<const RewardBundle&, const std::string&> OnBundleUnlocked;
    /// Collector achievement progress, 0..100, after a character is unlocked.
    Event<float> OnCollectorProgress;
    /// One equipped item of a character went back to its default: character id, the item's kind, the new id.
    Event<const std::string&, RewardType, const std::string&> OnEquipmentReset;
    /// The selected character is no longer owned and "C_000000" was selected instead.
    Event<> OnCharacterReset;
    /// ClearRental finished; an open character screen rebuilds.
    Event<> OnRentalCleared;

private:
    SaveData* Save() const;
    void UnlockWithoutSaving(const RewardObject& unlockable);
    int32_t OwnedRewardsOf(const RewardBundle& bundle) const;
    bool IsOwned(std::string_view unlockId, bool excludeRental) const;
    std::vector<std::string> PremiumBundleRewardIds() const;
    void WriteSave() const;
    /// Logs, once per reset, the owned-or-not entries of the save that name no reward of the catalogue.
    void ReportUnknownIds() const;

    RewardCatalogue catalogue_;
};

}  // namespace zk
