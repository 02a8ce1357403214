/*
 * Keeps the four prize cases in step with the save: a case has an inactive object with its look
 * and price, a prize list in memory and a list of prize ids in the save data. GenerateNewCases
 * draws template indices, stores them, builds the objects and fills the prizes, while PullFromSave
 * goes the other way, from stored indices and ids back to objects and prizes. EnsureCases chooses
 * between the two. Storing ids changes the save data in memory, and writing the file is left to
 * the caller. VerifyOwned works on the prizes in memory alone, so a later restore brings the owned
 * ones back until it runs again.
 */
#include "pinball/PinballCaseManager.h"

#include "economy/RewardsManager.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/CaseHandler.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/serialization/StringList.h"
#include "shell/LanguageController.h"
#include "shell/SettingsUI.h"

namespace zk {

namespace {

SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

// Returns the address of the save's own pointer, so StoreIds can put a new list in its place,
// while SavedIdsOf copies the pointer and shares the list.
std::shared_ptr<StringList>* SavedListOf(SaveData& save, CaseType type) {
    switch (type) {
        case CaseType::Green: return &save.greenCaseRewards;
        case CaseType::Yellow: return &save.yellowCaseRewards;
        case CaseType::Red: return &save.redCaseRewards;
        case CaseType::Multi: return &save.multiCaseRewards;
    }
    return nullptr;
}

constexpr CaseType EASY_TYPES[] = {CaseType::Green, CaseType::Yellow, CaseType::Red};
constexpr CaseType ALL_TYPES[] = {CaseType::Green, CaseType::Yellow, CaseType::Red, CaseType::Multi};

const char* EasyCaseName(CaseType type) {
    switch (type) {
        case CaseType::Green: return "Current Green Case";
        case CaseType::Yellow: return "Current Yellow Case";
        default: return "Current Red Case";
    }
}

Currency EasyCaseCost(CaseType type) {
    switch (type) {
        case CaseType::Green: return Currency(100, 0, 0, 0);
        case CaseType::Yellow: return Currency(0, 100, 0, 0);
        default: return Currency(0, 0, 50, 0);
    }
}

// The aliasing constructor with an empty owner makes a pointer that counts nothing and deletes
// nothing. That lets catalogue rewards sit in the same list as coin rewards the list really owns,
// as long as the catalogue outlives it.
std::shared_ptr<const RewardObject> Borrow(const RewardObject* reward) {
    if (!reward) return nullptr;
    return std::shared_ptr<const RewardObject>(std::shared_ptr<const RewardObject>(), reward);
}

}  // namespace

DateTime PinballCaseManager::Now() { return clock ? clock() : DateTime::Now(); }

void PinballCaseManager::Awake() {
    // An object whose registration is refused stops here, so it neither loads templates nor
    // listens for resets.
    if (!RegisterInstance()) return;
    templates = CaseTemplates::Load(templatesPath.empty() ? JoinPath(Application::assetsPath(), "pinball/cases.json") : templatesPath);
    // A reset of the save data starts the player on new cases.
    SettingsUI::OnSaveReset.Add(
        [this] {
            GenerateNewCases();
            if (SaveManager::instance) SaveManager::instance->Save();
        },
        this);
}

// The listener captures `this`, so it has to go before the object does; the owner given to Add is
// what it is found by.
void PinballCaseManager::OnDestroy() { SettingsUI::OnSaveReset.RemoveOwner(this); }

int32_t PinballCaseManager::CoinsForTier(RewardTier tier) {
    switch (tier) {
        case RewardTier::Common: return 25;
        case RewardTier::Rare: return 50;
        case RewardTier::Epic: return 100;
        case RewardTier::Legendary: return 150;
        default: return 0;
    }
}

// The result is marked Free whatever tier it replaces, and the worth lies in the amount: an owned
// Epic prize becomes 100 coins with the id "Universal_100".
std::shared_ptr<const CoinRewardObject> PinballCaseManager::UniversalCoins(RewardTier tier) {
    auto coins = std::make_shared<CoinRewardObject>();
    coins->amount = CoinsForTier(tier);
    coins->color = BatteryState::Universal;
    coins->icon = "coin_universal";
    coins->rewardLabel = LanguageController::instance ? LanguageController::instance->universalLabel : "universal";
    coins->tier = RewardTier::Free;
    coins->unlockId = "Universal_" + std::to_string(coins->amount);
    return coins;
}

BatteryState PinballCaseManager::ColorOf(CaseType type) {
    switch (type) {
        case CaseType::Green: return BatteryState::Green;
        case CaseType::Yellow: return BatteryState::Yellow;
        case CaseType::Red: return BatteryState::Red;
        case CaseType::Multi: return BatteryState::Universal;
    }
    return BatteryState::Universal;
}

CaseHandler* PinballCaseManager::CaseOf(CaseType type) const {
    switch (type) {
        case CaseType::Green: return currentGreenCase;
        case CaseType::Yellow: return currentYellowCase;
        case CaseType::Red: return currentRedCase;
        case CaseType::Multi: return currentMultiCase;
    }
    return nullptr;
}

const CasePrizes& PinballCaseManager::PrizesOf(CaseType type) const {
    // The cast lets one switch serve both accessors; the list is handed out as const again, so
    // callers cannot change it this way.
    return const_cast<PinballCaseManager*>(this)->MutablePrizesOf(type);
}

CasePrizes& PinballCaseManager::MutablePrizesOf(CaseType type) {
    switch (type) {
        case CaseType::Green: return currentGreenPrizes;
        case CaseType::Yellow: return currentYellowPrizes;
        case CaseType::Red: return currentRedPrizes;
        case CaseType::Multi: break;
    }
    return currentMultiPrizes;
}

std::shared_ptr<StringList> PinballCaseManager::SavedIdsOf(CaseType type) const {
    SaveData* save = Save();
    if (!save) return nullptr;
    std::shared_ptr<StringList>* list = SavedListOf(*save, type);
    return list ? *list : nullptr;
}

CaseHandler* PinballCaseManager::MakeCase(const CaseTemplate& look, int32_t templateIndex, CaseType type, bool easy) {
    GameObject* object = gameObject().AddChild(easy ? EasyCaseName(type) : look.name);
    auto* handler = object->AddComponent<CaseHandler>();
    handler->type = type;
    handler->templateIndex = templateIndex;
    handler->decoration = look.decoration;
    handler->cost = easy ? EasyCaseCost(type) : look.cost;
    handler->obstacleParent = object->AddChild("Obstacles");
    handler->fakeObstacleParent = object->AddChild("Fake Obstacles");
    // The manager's cases serve as records to copy from. PinballUI makes handlers of its own for
    // the table, so these stay inactive.
    object->SetActive(false);
    return handler;
}

// Both indices must lie inside the template lists, as they are used here unchecked; PullFromSave
// tests the saved ones before calling. The four case pointers are set again below, so none is left
// on a destroyed case.
void PinballCaseManager::BuildCases(int32_t startEasyCaseIndex, int32_t multiCaseIndex) {
    for (CaseType type : ALL_TYPES)
        if (CaseHandler* old = CaseOf(type)) GameObject::Destroy(&old->gameObject());
    const auto easyCount = static_cast<int32_t>(templates.easyCases.size());
    for (int32_t i = 0; i < 3; ++i) {
        // The remainder wraps the rotation round the list: with three templates and a start of 2,
        // green gets look 2, yellow look 0 and red look 1.
        const int32_t index = (startEasyCaseIndex + i) % easyCount;
        CaseHandler* handler = MakeCase(templates.easyCases[static_cast<size_t>(index)], index, EASY_TYPES[i], true);
        if (i == 0)
            currentGreenCase = handler;
        else if (i == 1)
            currentYellowCase = handler;
        else
            currentRedCase = handler;
    }
    currentMultiCase = MakeCase(templates.hardCases[static_cast<size_t>(multiCaseIndex)], multiCaseIndex, CaseType::Multi, false);
}

void PinballCaseManager::GenerateNewCases() {
    const int32_t s = Random::Range(0, static_cast<int>(templates.easyCases.size()));
    const int32_t m = Random::Range(0, static_cast<int>(templates.hardCases.size()));
    if (SaveData* save = Save()) {
        save->startEasyCaseIndex = s;
        save->multiCaseIndex = m;
    }
    BuildCases(s, m);
    PopulateCasePrizes();
}

// An empty slot is saved as CLAIMED instead of being left out, so a prize keeps its slot number
// through a restart. A new list replaces the old one, so a pointer got earlier from SavedIdsOf
// still shows the former ids.
void PinballCaseManager::StoreIds(CaseType type, const CasePrizes& prizes) {
    SaveData* save = Save();
    if (!save) return;
    auto ids = std::make_shared<StringList>();
    for (const auto& prize : prizes) ids->Add(prize ? StringList::Item(prize->unlockId) : StringList::Item(CLAIMED));
    *SavedListOf(*save, type) = std::move(ids);
}

void PinballCaseManager::PopulateCasePrizes() {
    const RewardsManager* rewards = RewardsManager::instance;
    // Empty lists are still stored in that case, and EnsureCases takes an empty saved list as a
    // reason to generate again.
    if (!rewards) Log::Warning("PinballCaseManager: no rewards manager; the cases hold no prizes");
    for (CaseType type : EASY_TYPES) {
        CasePrizes prizes;
        if (rewards)
            for (const RewardObject* reward : rewards->GetRandomRewards(
                     EASY_CASE_PRIZES, {RewardTier::Common, RewardTier::Rare, RewardTier::Epic, RewardTier::Legendary}, {6, 4, 2, 1}))
                prizes.push_back(Borrow(reward));
        // The ids must be stored before the move below, which hands the list's contents over.
        StoreIds(type, prizes);
        MutablePrizesOf(type) = std::move(prizes);
    }
    CasePrizes multi;
    if (rewards) {
        // Four draws leave out Common and two more allow Epic and Legendary alone, so a full multi
        // case holds six prizes. A draw that returns null adds no slot, and the list gets shorter.
        for (int i = 0; i < 4; ++i)
            if (const RewardObject* reward = rewards->GetRandomRewards({RewardTier::Rare, RewardTier::Epic, RewardTier::Legendary},
                                                                       {2, 3, 1}))
                multi.push_back(Borrow(reward));
        for (int i = 0; i < 2; ++i)
            if (const RewardObject* reward = rewards->GetRandomRewards({RewardTier::Epic, RewardTier::Legendary}, {1, 1}))
                multi.push_back(Borrow(reward));
    }
    StoreIds(CaseType::Multi, multi);
    currentMultiPrizes = std::move(multi);
}

// Gives one entry for each saved id, so slots keep their places: a known id, "CLAIMED" and an id
// missing from the catalogue become a prize and two empty slots.
CasePrizes PinballCaseManager::RestorePrizes(const std::shared_ptr<StringList>& ids) const {
    CasePrizes prizes;
    if (!ids) return prizes;
    for (const StringList::Item& id : *ids) {
        if (!id || *id == CLAIMED) {
            prizes.push_back(nullptr);
            continue;
        }
        const RewardObject* reward = UnlocksManager::instance ? UnlocksManager::instance->GetUnlockWithID(*id) : nullptr;
        if (!reward) Log::Warning("PinballCaseManager: the saved prize \"{}\" is not in the catalogue; its slot is empty", *id);
        prizes.push_back(Borrow(reward));
    }
    return prizes;
}

void PinballCaseManager::PullFromSave() {
    SaveData* save = Save();
    int32_t s = save ? save->startEasyCaseIndex : 0;
    int32_t m = save ? save->multiCaseIndex : 0;
    const auto easyCount = static_cast<int32_t>(templates.easyCases.size());
    const auto hardCount = static_cast<int32_t>(templates.hardCases.size());
    // The index points into a list read from a file, which may have changed since the save was
    // written. The fallback applies to this build of the cases; the save keeps its number.
    if (s < 0 || s >= easyCount) {
        Log::Warning("PinballCaseManager: saved easy case index {} is out of range; 0 is used", s);
        s = 0;
    }
    if (m < 0 || m >= hardCount) {
        Log::Warning("PinballCaseManager: saved multi case index {} is out of range; 0 is used", m);
        m = 0;
    }
    BuildCases(s, m);
    for (CaseType type : ALL_TYPES) MutablePrizesOf(type) = RestorePrizes(SavedIdsOf(type));
}

// Prizes are swapped in place, so the list keeps its length and still lines up with the saved ids.
// Empty slots are passed over.
void PinballCaseManager::VerifyOwned() {
    const UnlocksManager* unlocks = UnlocksManager::instance;
    if (!unlocks) return;
    for (CaseType type : ALL_TYPES)
        for (auto& prize : MutablePrizesOf(type))
            if (prize && unlocks->CheckUnlocked(*prize)) prize = UniversalCoins(prize->tier);
}

void PinballCaseManager::ForceGeneratePrizes(BatteryState _color, CasePrizes _prizes) {
    CaseType type;
    switch (_color) {
        case BatteryState::Green: type = CaseType::Green; break;
        case BatteryState::Yellow: type = CaseType::Yellow; break;
        case BatteryState::Red: type = CaseType::Red; break;
        default: return;
    }
    // Saved first, because the move on the next line takes the contents of `_prizes`.
    StoreIds(type, _prizes);
    MutablePrizesOf(type) = std::move(_prizes);
}

// Compares calendar days, not elapsed time: 23:59 yesterday and 00:01 today are two minutes apart
// and still count as different days. Without a save there is no bonus.
bool PinballCaseManager::IsDailyBonusAvailable() const {
    const SaveData* save = Save();
    if (!save) return false;
    return save->lastCaseGeneration.Date().ticks() != Now().Date().ticks();
}

int32_t PinballCaseManager::GetPrizesLeft(CaseType type) const {
    const std::shared_ptr<StringList> ids = SavedIdsOf(type);
    int32_t left = 0;
    if (ids)
        for (const StringList::Item& id : *ids)
            if (!id || *id != CLAIMED) ++left;
    return left;
}

// One missing or empty list among the four is enough to deal all of them anew. Without save data
// the lists are null, so each call then generates.
void PinballCaseManager::EnsureCases() {
    bool savedEmpty = false;
    for (CaseType type : ALL_TYPES) {
        const std::shared_ptr<StringList> ids = SavedIdsOf(type);
        savedEmpty = savedEmpty || !ids || ids->empty();
    }
    if (savedEmpty) {
        GenerateNewCases();
        return;
    }
    // From here on the saved lists have entries, so a gap in memory means they were not restored
    // yet. One gap reloads everything, since PullFromSave rebuilds the four cases together.
    for (CaseType type : ALL_TYPES)
        if (PrizesOf(type).empty() || !CaseOf(type)) {
            PullFromSave();
            return;
        }
}

}  // namespace zk
