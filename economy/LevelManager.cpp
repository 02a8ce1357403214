#include "economy/LevelManager.h"

#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

int StepCost(int k) { return k < 20 ? 50 * (k + 1) : 1000; }

}  // namespace

void LevelManager::Awake() { RegisterInstance(); }

int LevelManager::LevelOf(int totalExp) {
    if (totalExp < 0) return 1;
    int k = 0;
    while (totalExp - StepCost(k) >= 0) totalExp -= StepCost(k++);
    return k + 1;
}

int LevelManager::ExpInLevelOf(int totalExp) {
    if (totalExp < 0) return 0;
    int k = 0;
    while (totalExp - StepCost(k) >= 0) totalExp -= StepCost(k++);
    return totalExp;
}

int LevelManager::ExpNeededOf(int totalExp) { return StepCost(LevelOf(totalExp) - 1); }

Routine LevelManager::GiveExpRoutine(int _amount) {
    if (_amount <= 0) co_return;
    const int startLevel = GetCurrentLevel();
    const int from = currentExp;
    currentExp += _amount;
    const float d = std::clamp(static_cast<float>(_amount) / 300.0f, 0.5f, 1.0f);
    currentExp = from;
    Tween::Value(&gameObject(), static_cast<float>(from), static_cast<float>(from + _amount), d,
                 [this](float v) { currentExp = static_cast<int>(std::lround(v)); });
    co_await WaitForSeconds(d);
    currentExp = from + _amount;
    co_await WaitForSeconds(0.25f);
    const int level = GetCurrentLevel();
    if (level > startLevel) levelsGained += level - startLevel;
}

}  // namespace zk
