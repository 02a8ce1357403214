#pragma once
#include "economy/BatteryState.h"
#include "economy/DateTime.h"
#include "economy/RewardObject.h"
#include "economy/RewardTypes.h"
#include "pinball/CaseTemplate.h"
#include "pinball/table/CaseType.h"
#include "platform/core/Singleton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class CaseHandler;
class StringList;

/// The prizes of one case in slot order; an empty entry is an empty slot. Catalogue rewards are borrowed (the
/// unlocks manager keeps them), coin rewards made for owned prizes are owned by the list.
using CasePrizes = std::vector<std::shared_ptr<const RewardObject>>;

/// The four current prize cases (green, yellow, red and multi) and their prizes: generated once a day and on
/// demand, kept in the save so they survive restarts, and with prizes the player owns turned into universal coins.
class PinballCaseManager : public Singleton<PinballCaseManager> {
public:
    /// A saved prize id that stands for an empty slot.
    static constexpr const char* CLAIMED = "CLAIMED";
    /// Prizes per easy case.
    static constexpr int32_t EASY_CASE_PRIZES = 5;

    /// The local time the daily rules compare with; tests set it, null reads the device clock.
    static inline std::function<DateTime()> clock;
    static DateTime Now();
    /// Where the case templates are read from; empty uses the assets' "pinball/cases.json".
    static inline std::string templatesPath;

    void Awake() override;
    void OnDestroy() override;

    /// New templates and new prizes for all four cases; the file is written by the caller's next save.
    void GenerateNewCases();
    /// New prizes for the current cases, keeping their templates.
    void PopulateCasePrizes();
    /// Rebuilds the current cases and their prizes from the save.
    void PullFromSave();
    /// Replaces every owned prize by universal coins worth its tier; the saved ids stay as they are.
    void VerifyOwned();
    /// For a green, yellow or red case, `_prizes` become its prizes and its saved ids; other colours do nothing.
    void ForceGeneratePrizes(BatteryState _color, CasePrizes _prizes);
    /// The date of the last daily wheel differs from today's.
    bool IsDailyBonusAvailable() const;
    /// Saved prize ids of the case that are not "CLAIMED".
    int32_t GetPrizesLeft(CaseType type) const;
    /// What the start screen does after the daily wheel: new cases when a saved list is empty (a first start),
    /// otherwise the saved ones when the current ones are missing (the first visit after start-up).
    void EnsureCases();

    CaseHandler* CaseOf(CaseType type) const;
    const CasePrizes& PrizesOf(CaseType type) const;
    /// The saved ids of a case; null without a save.
    std::shared_ptr<StringList> SavedIdsOf(CaseType type) const;

    /// Universal coins paid instead of an owned prize of `tier`: 25, 50, 100, 150 from Common to Legendary, else 0.
    static int32_t CoinsForTier(RewardTier tier);
    /// The coin reward that replaces an owned prize of `tier` (id "Universal_" + amount).
    static std::shared_ptr<const CoinRewardObject> UniversalCoins(RewardTier tier);
    /// The battery state a case is paid in (the multi case pays in universal coins).
    static BatteryState ColorOf(CaseType type);

    CaseTemplates templates;
    CaseHandler* currentGreenCase = nullptr;
    CaseHandler* currentYellowCase = nullptr;
    CaseHandler* currentRedCase = nullptr;
    CaseHandler* currentMultiCase = nullptr;
    CasePrizes currentGreenPrizes;
    CasePrizes currentYellowPrizes;
    CasePrizes currentRedPrizes;
    CasePrizes currentMultiPrizes;

private:
    void BuildCases(int32_t startEasyCaseIndex, int32_t multiCaseIndex);
    CaseHandler* MakeCase(const CaseTemplate& look, int32_t templateIndex, CaseType type, bool easy);
    CasePrizes& MutablePrizesOf(CaseType type);
    void StoreIds(CaseType type, const CasePrizes& prizes);
    CasePrizes RestorePrizes(const std::shared_ptr<StringList>& ids) const;
};

}  // namespace zk
