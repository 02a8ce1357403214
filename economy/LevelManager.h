#pragma once
#include "platform/core/Singleton.h"

namespace zk {

/// Experience and levels: step k (from level k + 1) costs 50 × (k + 1) for the first twenty steps, 1000 after.
class LevelManager : public Singleton<LevelManager> {
public:
    void Awake() override;

    static int LevelOf(int totalExp);
    static int ExpInLevelOf(int totalExp);
    static int ExpNeededOf(int totalExp);

    int GetCurrentLevel() const { return LevelOf(currentExp); }
    int GetCurrentExpInLevel() const { return ExpInLevelOf(currentExp); }
    int GetExpNeededForCurrentLevel() const { return ExpNeededOf(currentExp); }

    /// Awards `_amount` experience with its count-up; the level rewards are handed out by the prize panel.
    Routine GiveExpRoutine(int _amount);

    int currentExp = 0;
    /// Levels gained by awards so far (their coin rewards wait for the prize panel).
    int levelsGained = 0;
};

}  // namespace zk
