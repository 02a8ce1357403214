#pragma once
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

#include <vector>

namespace zk {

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
    static inline Event<int> expAwardStarted;
    static inline Event<> expChanged;
    static inline Event<int> levelledUp;
    static inline Event<bool> expParticlePlaying;
    static inline Event<> levelRewardsReady;

    int currentExp = 0;
    /// Levels gained by awards so far.
    int levelsGained = 0;
    /// Levels whose 100-coin reward is still to be paid, oldest first; whoever pays them clears the list.
    std::vector<int> pendingLevelRewards;
};

}  // namespace zk
