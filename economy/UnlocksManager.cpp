/*
 * Decides which rewards the player owns and keeps that answer in the save. Awake fills
 * plain-pointer lists from the catalogue, then Reset shares the save's own dictionaries, so a
 * change made here changes the save in memory and WriteSave puts it on disk. Unlocks set an entry,
 * raise events and save, while the listings filter GetAllRewards through CheckUnlocked. A rental
 * stays outside the dictionary, in currentRental, and counts as owned unless the caller excludes
 * it. Reset has to run again after the save is replaced, or the dictionaries still belong to the
 * old one.
 */
#include "economy/UnlocksManager.h"

#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <unordered_set>

namespace zk {
namespace {

// Owned characters at which the progress reads 100, so each one below that is worth 10.
constexpr int COLLECTOR_CHARACTERS = 10;

// The lists hold pointers to different derived types, so each pointer is converted to the base
// type one at a time.
template <typename List>
void Append(std::vector<const RewardObject*>& out, const List& list) {
    for (const auto* reward : list) out.push_back(reward);
}

}  // namespace

// Without a translation function the label itself is returned.
std::string RewardBundle::GetEnglishBundleName() const {
    if (bundleLabel.empty()) return {};
    return RewardLabels::english ? RewardLabels::english(bundleLabel) : bundleLabel;
}

// SaveManager must hold its data before this runs; otherwise Reset logs an error and leaves the
// dictionaries unset. Reset comes last because it needs both the catalogue and the bundles.
void UnlocksManager::Awake() {
    if (!RegisterInstance()) return;
    // A catalogue that was set before Awake is kept, and nothing is read from disk.
    if (catalogue_.characters.empty()) {
        const std::string directory = catalogueDirectory.empty() ? JoinPath(Application::assetsPath(), "catalogue")
                                                                 : catalogueDirectory;
        SetCatalogue(RewardCatalogue::Load(directory));
    }
    if (bundles.empty() && bundleSource) bundles = bundleSource();
    Reset();
}

// catalogue_ owns the rewards and the lists only point into it, so all five are emptied and
// refilled together. A reward pointer obtained before this call must not be used after it.
void UnlocksManager::SetCatalogue(RewardCatalogue catalogue) {
    catalogue_ = std::move(catalogue);
    characters.clear();
    tracks.clear();
    skins.clear();
    accessories.clear();
    coins.clear();
    for (const auto& reward : catalogue_.characters) characters.push_back(reward.get());
    for (const auto& reward : catalogue_.tracks) tracks.push_back(reward.get());
    for (const auto& reward : catalogue_.skins) skins.push_back(reward.get());
    for (const auto& reward : catalogue_.accessories) accessories.push_back(reward.get());
    for (const auto& reward : catalogue_.coins) coins.push_back(reward.get());
    // A rental of the old catalogue would point at a freed reward.
    currentRental = nullptr;
}

// Looked up on every call instead of being stored, because SaveManager can swap its data, for
// example in Adopt. Null when there is no manager or no data.
SaveData* UnlocksManager::Save() const {
    return SaveManager::instance && SaveManager::instance->saveData ? SaveManager::instance->saveData.get() : nullptr;
}

void UnlocksManager::WriteSave() const {
    if (SaveManager::instance) SaveManager::instance->Save();
}

// Same answer as CheckUnlocked by id, but a missing entry is a quiet "no". ClearRental needs that,
// since it asks about ids read from the save.
bool UnlocksManager::IsOwned(std::string_view unlockId, bool excludeRental) const {
    if (!excludeRental && currentRental && currentRental->unlockId == unlockId) return true;
    const bool* value = unlocksDictionary ? unlocksDictionary->Find(unlockId) : nullptr;
    return value && *value;
}

bool UnlocksManager::CheckUnlocked(const RewardObject& unlockable, bool excludeRental) const {
    // Coin packs are not part of GetAllRewards, so InitialLoad gives them no entry; without this
    // exit each question about one would log an error.
    if (unlockable.rewardType() == RewardType::Currency) return false;
    if (!excludeRental && currentRental && currentRental->unlockId == unlockable.unlockId) return true;
    const bool* value = unlocksDictionary ? unlocksDictionary->Find(unlockable.unlockId) : nullptr;
    if (!value) {
        Log::Error("Unlockable '" + unlockable.ToString() + "' does not have any save data.");
        return false;
    }
    return *value;
}

// Only the id is known here, so there is no exception for coins: an id without an entry is logged
// and counts as locked.
bool UnlocksManager::CheckUnlocked(std::string_view unlockId, bool excludeRental) const {
    if (!excludeRental && currentRental && currentRental->unlockId == unlockId) return true;
    const bool* value = unlocksDictionary ? unlocksDictionary->Find(unlockId) : nullptr;
    if (!value) {
        Log::Error("Unlockable with id '" + std::string(unlockId) + "' does not have any save data.");
        return false;
    }
    return *value;
}

// The result is a count, not a yes or no, and 0 can mean either "not listed" or "listed with
// nothing owned".
int32_t UnlocksManager::CheckUnlocked(const RewardBundle& bundle) const {
    if (!bundlesDictionary || !bundlesDictionary->ContainsKey(bundle.unlockId)) return 0;
    return OwnedRewardsOf(bundle);
}

// Ignores whether the bundle is listed, which BundlesSetup relies on when it weighs bundles that
// have no entry yet.
int32_t UnlocksManager::OwnedRewardsOf(const RewardBundle& bundle) const {
    int32_t owned = 0;
    for (const RewardObject* reward : bundle.rewards)
        if (reward && CheckUnlocked(*reward, false)) ++owned;
    return owned;
}

// Coin packs are not searched, so the id of one gives null, as an unknown id does.
const RewardObject* UnlocksManager::GetUnlockWithID(std::string_view unlockId) const {
    for (const RewardObject* reward : GetAllRewards())
        if (reward->unlockId == unlockId) return reward;
    return nullptr;
}

std::vector<const RewardObject*> UnlocksManager::GetAllRewards() const {
    std::vector<const RewardObject*> all;
    all.reserve(characters.size() + tracks.size() + skins.size() + accessories.size());
    Append(all, characters);
    Append(all, tracks);
    Append(all, skins);
    Append(all, accessories);
    return all;
}

// The rental is excluded, so a rented reward is still listed as locked and UnlockAll makes it
// owned for good.
std::vector<const RewardObject*> UnlocksManager::GetAllLocked() const {
    std::vector<const RewardObject*> locked;
    for (const RewardObject* reward : GetAllRewards())
        if (!CheckUnlocked(*reward, true)) locked.push_back(reward);
    return locked;
}

std::vector<const RewardObject*> UnlocksManager::GetAllUnlocked() const {
    std::vector<const RewardObject*> unlocked;
    for (const RewardObject* reward : GetAllRewards())
        if (CheckUnlocked(*reward, true)) unlocked.push_back(reward);
    return unlocked;
}

std::vector<const RewardObject*> UnlocksManager::GetRewardsOfTier(RewardTier tier, bool onlyUnlockable) const {
    std::vector<const RewardObject*> rewards;
    for (const RewardObject* reward : GetAllRewards()) {
        if (reward->tier != tier) continue;
        if (onlyUnlockable && CheckUnlocked(*reward, false)) continue;
        rewards.push_back(reward);
    }
    return rewards;
}

// The flag works on both the reward and a skin's character. With a rented character and
// excludeRentals false, the character is left out but its skins may be won; with true, the
// character may be won and its skins are left out. A skin without a character is left out either
// way.
std::vector<const RewardObject*> UnlocksManager::GetPossibleNewPrizes(bool excludeRentals) const {
    std::vector<const RewardObject*> prizes;
    for (const RewardObject* reward : GetAllRewards()) {
        if (reward->tier == RewardTier::Premium || reward->tier == RewardTier::Free) continue;
        if (CheckUnlocked(*reward, excludeRentals)) continue;
        if (const auto* skin = dynamic_cast<const SkinRewardObject*>(reward))
            if (!skin->character || !CheckUnlocked(*skin->character, excludeRentals)) continue;
        prizes.push_back(reward);
    }
    return prizes;
}

// The entry is set before the events and the count below, so listeners and the progress already
// see the reward as owned. The caller has to save afterwards.
void UnlocksManager::UnlockWithoutSaving(const RewardObject& unlockable) {
    if (unlockable.rewardType() == RewardType::Currency) {
        Log::Warning("Coins are paid, not unlocked: " + unlockable.unlockId);
        return;
    }
    if (!unlocksDictionary) {
        Log::Error("No save data to unlock '" + unlockable.unlockId + "' in.");
        return;
    }
    unlocksDictionary->Set(unlockable.unlockId, true);
    if (newItems) newItems->Add(unlockable.unlockId);
    // The reward is now owned for good, so the rental of it has nothing left to give.
    if (currentRental && currentRental->unlockId == unlockable.unlockId) currentRental = nullptr;
    OnUnlocked.Invoke(unlockable, unlockable.GetEnglishRewardName());
    if (unlockable.rewardType() != RewardType::Character) return;
    // Three owned characters report 3 * 100 / 10 = 30; ten or more report exactly 100, so an
    // eleventh does not give 110.
    int owned = 0;
    for (const CharacterRewardObject* character : characters)
        if (CheckUnlocked(*character, false)) ++owned;
    if (owned >= COLLECTOR_CHARACTERS)
        OnCollectorProgress.Invoke(100.0f);
    else if (owned > 0)
        OnCollectorProgress.Invoke(static_cast<float>(owned) * 100.0f / COLLECTOR_CHARACTERS);
}

void UnlocksManager::Unlock(const RewardObject& unlockable) {
    UnlockWithoutSaving(unlockable);
    WriteSave();
}

// Sets the bundle's own entry only; the rewards inside it get no entry here.
void UnlocksManager::Unlock(const RewardBundle& bundle) {
    if (!bundlesDictionary) {
        Log::Error("No save data to unlock bundle '" + bundle.unlockId + "' in.");
        return;
    }
    bundlesDictionary->Set(bundle.unlockId, true);
    OnBundleUnlocked.Invoke(bundle, bundle.GetEnglishBundleName());
    WriteSave();
}

// GetAllLocked returns a finished list, so changing the dictionary inside the loop does not
// disturb the iteration.
void UnlocksManager::UnlockAll() {
    for (const RewardObject* reward : GetAllLocked()) UnlockWithoutSaving(*reward);
    WriteSave();
}

// Does not change currentRental itself: the caller does that first, because a rental still set
// there counts as owned below.
void UnlocksManager::ClearRental() {
    SaveData* save = Save();
    if (!save || !save->player_characters) return;
    for (auto [characterId, equipped] : *save->player_characters) {
        // Stays null when the catalogue lacks the character, whose equipment is then left as it
        // is.
        const CharacterRewardObject* character = nullptr;
        for (const CharacterRewardObject* candidate : characters)
            if (candidate->unlockId == characterId) character = candidate;
        if (!character || !equipped) continue;
        const std::string id = characterId;
        auto idOf = [](const RewardObject* reward) {
            return reward ? CharacterSaveData::Id(reward->unlockId) : CharacterSaveData::Id();
        };
        // worn is a reference into the save, so assigning to it changes the character's stored
        // equipment directly.
        struct Slot {
            CharacterSaveData::Id& worn;
            CharacterSaveData::Id wornWhenNew;
            RewardType type;
        };
        Slot slots[] = {
            {equipped->character_accessory, idOf(character->defaultAccessory), RewardType::Accessory},
            {equipped->character_skin, idOf(character->defaultSkin), RewardType::Skin},
            {equipped->character_track, idOf(character->defaultTrack), RewardType::Track},
        };
        // The rental is excluded, so a character that is only rented also goes back to its default
        // items. An event is raised just for the slots that differ.
        if (!CheckUnlocked(*character, true)) {
            for (Slot& slot : slots) {
                if (slot.worn != slot.wornWhenNew) OnEquipmentReset.Invoke(id, slot.type, slot.wornWhenNew.value_or(""));
                slot.worn = slot.wornWhenNew;
            }
            continue;
        }
        for (Slot& slot : slots) {
            // No accessory at all is always allowed.
            if (!slot.worn || IsOwned(*slot.worn, false)) continue;
            slot.worn = slot.wornWhenNew;
            OnEquipmentReset.Invoke(id, slot.type, slot.wornWhenNew.value_or(""));
            break;
        }
    }
    const auto& selected = save->player_characterSelected;
    if (!selected || !IsOwned(*selected, false)) {
        save->player_characterSelected = std::string(RewardCatalogue::DEFAULT_CHARACTER_ID);
        OnCharacterReset.Invoke();
    }
    // Saves and announces even when nothing was replaced, so listeners hear of every rental change
    // that gets this far.
    WriteSave();
    OnRentalCleared.Invoke();
}

// An id appears twice when two premium bundles share a reward, which does not matter for a
// membership search.
std::vector<std::string> UnlocksManager::PremiumBundleRewardIds() const {
    std::vector<std::string> ids;
    for (const RewardBundle* bundle : bundles) {
        if (!bundle || !bundle->isPremium) continue;
        for (const RewardObject* reward : bundle->rewards)
            if (reward) ids.push_back(reward->unlockId);
    }
    return ids;
}

void UnlocksManager::Reset() {
    SaveData* save = Save();
    if (!save) {
        Log::Error("UnlocksManager: no save data; every reward counts as locked");
        return;
    }
    // Missing collections are created inside the save first and then shared, so both sides hold
    // the same object.
    if (!save->player_unlocks) save->player_unlocks = std::make_shared<UnlockDictionary>();
    if (!save->player_newItems) save->player_newItems = std::make_shared<StringList>();
    unlocksDictionary = save->player_unlocks;
    newItems = save->player_newItems;
    // Only an empty dictionary is filled, as InitialLoad would overwrite progress. It runs before
    // BundlesSetup, whose ownership counts read these entries.
    if (unlocksDictionary->empty()) InitialLoad();
    if (!save->player_bundles) save->player_bundles = std::make_shared<UnlockDictionary>();
    bundlesDictionary = save->player_bundles;
    BundlesSetup();
    save->ValidateCharacters(characters);
    save->ValidateTracks(tracks);
    save->ValidateSkins(skins);
    save->ValidateAccessories(accessories);
    const std::vector<std::string> premium = PremiumBundleRewardIds();
    save->ValidateFree(GetAllRewards(), premium);
    std::vector<const RewardBundle*> listed;
    for (const RewardBundle* bundle : bundles)
        if (bundle) listed.push_back(bundle);
    save->ValidateBundles(listed);
    ReportUnknownIds();
}

// Needs unlocksDictionary to be set, which Reset has done by the time it calls this.
void UnlocksManager::ReportUnknownIds() const {
    // An id this catalogue lacks may be an item of another version of the game: kept, only named.
    std::unordered_set<std::string_view> known;
    for (const RewardObject* reward : GetAllRewards()) known.insert(reward->unlockId);
    std::vector<std::string_view> unknown;
    for (const auto& [id, owned] : *unlocksDictionary)
        if (!known.contains(id)) unknown.push_back(id);
    if (unknown.empty()) return;
    // With seven unknown ids the line gives the count 7, the first five in quotes and then an
    // ellipsis.
    constexpr size_t SHOWN = 5;
    std::string shown;
    for (size_t i = 0; i < std::min(SHOWN, unknown.size()); ++i) {
        shown += i ? ", \"" : "\"";
        // Control bytes of a damaged id would garble the log line.
        for (const char c : unknown[i]) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
        shown += '"';
    }
    Log::Warning("The save holds {} unlock ids the catalogue does not have, kept as they are: {}{}", unknown.size(), shown,
                 unknown.size() > SHOWN ? ", …" : "");
}

// Writes every entry anew: free and premium tiers and the contents of premium bundles become true,
// all else false. On a filled dictionary this would take away rewards already unlocked.
void UnlocksManager::InitialLoad() {
    if (!unlocksDictionary) return;
    const std::vector<std::string> premium = PremiumBundleRewardIds();
    for (const RewardObject* reward : GetAllRewards()) {
        const bool owned = reward->tier == RewardTier::Free || reward->tier == RewardTier::Premium ||
                           std::find(premium.begin(), premium.end(), reward->unlockId) != premium.end();
        unlocksDictionary->Set(reward->unlockId, owned);
    }
}

void UnlocksManager::BundlesSetup() {
    SaveData* save = Save();
    if (!save || !bundlesDictionary) return;
    const DateTime now = DateTime::Now();
    // Until more than seven days have passed the saved choice stands, and the search at the end
    // turns its id back into a pointer.
    if (now > save->lastBundlePicked.AddDays(7)) {
        currentBundle = nullptr;
        save->currentBundleID = std::string();
        auto offer = [&](const RewardBundle* bundle) {
            currentBundle = bundle;
            save->currentBundleID = bundle->unlockId;
            save->lastBundlePicked = now;
        };
        // Takes the first bundle that is neither listed nor complete. If the second bundle has 3
        // of 3 rewards owned, it is listed as true and passed over; if the third has 2 of 4, it is
        // listed as false and offered.
        for (size_t i = 1; i < bundles.size(); ++i) {
            const RewardBundle* bundle = bundles[i];
            if (!bundle) continue;
            // Counted whether listed or not: a bundle not yet listed but already owned (a premium one) is never offered.
            const int32_t owned = OwnedRewardsOf(*bundle);
            const bool listed = bundlesDictionary->ContainsKey(bundle->unlockId);
            if (owned == static_cast<int32_t>(bundle->rewards.size())) {
                if (!listed) bundlesDictionary->Add(bundle->unlockId, true);
            } else if (!listed) {
                bundlesDictionary->Add(bundle->unlockId, false);
                offer(bundle);
                break;
            }
        }
        // With no unlisted bundle left, the one missing the most rewards returns. Missing counts
        // of 1, 3 and 3 pick the first 3, as a tie keeps the earlier. When nothing is missing
        // there is no offer and lastBundlePicked stays, so the next call tries again.
        if (!currentBundle) {
            const RewardBundle* best = nullptr;
            int32_t bestMissing = 0;
            for (size_t i = 1; i < bundles.size(); ++i) {
                if (!bundles[i]) continue;
                const int32_t missing = static_cast<int32_t>(bundles[i]->rewards.size()) - OwnedRewardsOf(*bundles[i]);
                if (missing > bestMissing) {
                    best = bundles[i];
                    bestMissing = missing;
                }
            }
            if (best) offer(best);
        }
    }
    const std::string wanted = save->currentBundleID.value_or("");
    if (!currentBundle && wanted.empty()) return;
    for (const RewardBundle* bundle : bundles) {
        if (bundle && bundle->unlockId == wanted) {
            currentBundle = bundle;
            break;
        }
    }
}

}  // namespace zk
