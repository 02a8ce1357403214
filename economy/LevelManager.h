#pragma once
#include "economy/BatteryState.h"
#include "economy/RewardObject.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

/// The 100 coins one gained level pays, with the name the prize panel shows for it.
struct LevelReward {
    int32_t level = 0;
    std::shared_ptr<CoinRewardObject> reward;
    std::string name;
};

/// Experience and levels: step k (from level k + 1) costs 50 × (k + 1) for the first twenty steps, 1000 after.
class LevelManager : public Singleton<LevelManager> {
public:
    void Awake() override;
    void Start() override;

    static int LevelOf(int totalExp);
    static int ExpInLevelOf(int totalExp);
    static int ExpNeededOf(int totalExp);

    int GetCurrentLevel() const { return LevelOf(currentExp); }
    int GetCurrentExpInLevel() const { return ExpInLevelOf(currentExp); }
    int GetExpNeededForCurrentLevel() const { return ExpNeededOf(currentExp); }

    /// Awards `_amount` experience with its count-up; the level rewards are handed out by the prize panel.
    Routine GiveExpRoutine(int _amount);

    /// The display listens: an award starts (its points), the shown total changed, a level boundary was
    /// crossed (the new level), the experience particle starts or stops, an award ended with levels gained.
    static inline Event<int> OnExpAwardStarted;
    static inline Event<> OnExpChanged;
    static inline Event<int> OnLevelledUp;
    static inline Event<bool> OnExpParticlePlaying;
    static inline Event<> OnLevelRewardsReady;

    static constexpr int32_t LEVEL_REWARD_COINS = 100;
    /// The coin reward and name of reaching `level`, in the colour of `color`.
    static LevelReward MakeLevelReward(int32_t level, BatteryState color);
    /// The battery state the level coins take: the device's real charge, whatever the HUD forces (a test may
    /// set a source instead).
    static inline std::function<BatteryState()> batteryStateSource;
    static BatteryState CurrentBatteryState();

    int currentExp = 0;
    /// Levels gained by awards so far.
    int levelsGained = 0;
    /// Level rewards still to be handed out, oldest first; whoever hands them out clears the list.
    std::vector<LevelReward> pendingLevelRewards;
};

}  // namespace zk
