/*
 * Works out levels from an experience total and plays out awards. The current level is not stored:
 * it is derived afresh by paying off one level step after another. An award first writes its final
 * total to the save data, then counts the shown total up while firing events at the level
 * boundaries, and last queues one coin reward for each level gained, to be handed out elsewhere.
 */
#include "economy/LevelManager.h"

#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "platform/core/Device.h"
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

int StepCost(int k) { return k < 20 ? 50 * (k + 1) : 1000; }

std::string ReplaceAll(std::string text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

void LevelManager::Awake() { RegisterInstance(); }

void LevelManager::Start() {
    if (instance != this) return;
    if (SaveManager::instance && SaveManager::instance->saveData) currentExp = SaveManager::instance->saveData->currentExp;
}

// Pays off whole steps until the rest no longer covers the next one. A total of 160 pays 50 and
// 100, and the 10 left cannot pay 150, so k ends at 2 and the level is 3. Exactly 50 is already
// level 2.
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
    OnExpAwardStarted.Invoke(_amount);
    const int startLevel = GetCurrentLevel();
    const int from = currentExp;
    // The save data takes the full total before the count-up, so a save made during the animation
    // does not hold a half-counted value.
    if (SaveManager::instance && SaveManager::instance->saveData) SaveManager::instance->saveData->currentExp = from + _amount;
    // 240 points count up for 0.8 s; 150 or fewer take 0.5 s, 300 or more take 1 s.
    const float d = std::clamp(static_cast<float>(_amount) / 300.0f, 0.5f, 1.0f);
    OnExpParticlePlaying.Invoke(true);
    Tween::Value(&gameObject(), static_cast<float>(from), static_cast<float>(from + _amount), d, [this](float v) {
        const int before = GetCurrentLevel();
        currentExp = static_cast<int>(std::lround(v));
        OnExpChanged.Invoke();
        // A big step may cross more than one boundary at once; each one flashes.
        for (int level = before + 1; level <= GetCurrentLevel(); ++level) OnLevelledUp.Invoke(level);
    });
    co_await WaitForSeconds(d);
    // If the tween has not landed on the exact total by now, the rest is added at once, firing
    // only the boundaries not yet crossed.
    if (currentExp != from + _amount) {
        const int before = GetCurrentLevel();
        currentExp = from + _amount;
        OnExpChanged.Invoke();
        for (int level = before + 1; level <= GetCurrentLevel(); ++level) OnLevelledUp.Invoke(level);
    }
    OnExpParticlePlaying.Invoke(false);
    co_await WaitForSeconds(0.25f);
    const int level = GetCurrentLevel();
    if (level <= startLevel) co_return;
    levelsGained += level - startLevel;
    const BatteryState color = CurrentBatteryState();
    for (int l = startLevel + 1; l <= level; ++l) pendingLevelRewards.push_back(MakeLevelReward(l, color));
    OnLevelRewardsReady.Invoke();
}

LevelReward LevelManager::MakeLevelReward(int32_t level, BatteryState color) {
    LevelReward out;
    out.level = level;
    out.reward = std::make_shared<CoinRewardObject>();
    out.reward->amount = LEVEL_REWARD_COINS;
    out.reward->color = color == BatteryState::Universal ? BatteryState::Green : color;
    std::string text = RewardLabels::current ? RewardLabels::current("levelUp") : std::string();
    // Without language tables (or with a table lacking the label) the English text stands in.
    if (text.empty() || text == "levelUp") text = "Level [x]!";
    out.name = ReplaceAll(std::move(text), "[x]", std::to_string(level));
    out.reward->rewardLabel = out.name;
    return out;
}

BatteryState LevelManager::CurrentBatteryState() {
    if (batteryStateSource) return batteryStateSource();
    float charge = Device::BatteryLevel();
    // A reading outside 0 to 1 counts as a full battery and so gives Green.
    if (charge < 0.0f || charge > 1.0f) charge = 1.0f;
    if (charge < 0.33f) return BatteryState::Red;
    if (charge <= 0.66f) return BatteryState::Yellow;
    return BatteryState::Green;
}

}  // namespace zk
