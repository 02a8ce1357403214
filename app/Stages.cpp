/*
 * Opens staged screens by name by driving the live singletons: the prize panel for the reveals,
 * the running hero for the rest. StageNames lists the names OpenStage understands, and both read
 * the rarity names from one table, so a new rarity is added there alone. The other four names are
 * spelled out in both functions and must be kept in step by hand.
 */
#include "app/Stages.h"

#include "economy/LevelManager.h"
#include "economy/RewardsManager.h"
#include "pinball/PrizeManager.h"
#include "run/Boost.h"
#include "run/PersistentUI.h"
#include "run/Player.h"

#include <array>
#include <utility>

namespace zk {
namespace {

constexpr std::array<std::pair<std::string_view, RewardTier>, 4> RARITIES = {{{"prize-common", RewardTier::Common},
                                                                              {"prize-rare", RewardTier::Rare},
                                                                              {"prize-epic", RewardTier::Epic},
                                                                              {"prize-legendary", RewardTier::Legendary}}};

// An empty optional means the prize was shown; a string is the reason it was not.
std::optional<std::string> RevealTier(RewardTier tier) {
    if (!PrizeManager::instance) return "no prize panel in this scene";
    const PinballRewards* pool = RewardsManager::instance ? RewardsManager::instance->PoolOf(tier) : nullptr;
    // A missing RewardsManager ends here too, since it leaves the pool null.
    if (!pool || pool->items.empty()) return "no reward of that rarity";
    // The pool's first item, so the same save always shows the same prize.
    PrizeManager::instance->ShowWithContinue({PrizeManager::Borrow(pool->items.front())});
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& StageNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<std::string> names = [] {
        constexpr std::array<const char*, 4> OTHERS = {"level-up", "experience", "boost", "shield"};
        std::vector<std::string> all;
        all.reserve(RARITIES.size() + OTHERS.size());
        for (const auto& [name, tier] : RARITIES) all.emplace_back(name);
        for (const char* other : OTHERS) all.emplace_back(other);
        return all;
    }();
    return names;
}

std::optional<std::string> OpenStage(std::string_view name) {
    for (const auto& [stage, tier] : RARITIES)
        if (name == stage) return RevealTier(tier);
    if (name == "level-up") {
        if (!PrizeManager::instance || !LevelManager::instance) return "no prize panel in this scene";
        // At level 4 the panel shows the reward for level 5 with a green battery and for level 6
        // with a yellow one.
        const int32_t next = LevelManager::instance->GetCurrentLevel() + 1;
        PrizeManager::instance->ShowLevelRewards(
            {LevelManager::MakeLevelReward(next, BatteryState::Green), LevelManager::MakeLevelReward(next + 1, BatteryState::Yellow)});
        return std::nullopt;
    }
    Player* hero = Player::instance;
    // True only with a non-null hero, so the branches below may use the pointer once they have
    // checked this.
    const bool running = hero && hero->gameStarted && !hero->gameOver;
    if (name == "shield") {
        if (!running) return "no run under way";
        hero->GetShield();
        return std::nullopt;
    }
    if (name == "experience") {
        if (!running) return "no run under way";
        // A life short of a level, so the meter counts up without the level-up reveal over it.
        if (PersistentUI::instance) PersistentUI::instance->ChangeScore(30);
        hero->StartCoroutine(hero->GameOver());
        return std::nullopt;
    }
    if (name == "boost") {
        if (!running) return "no run under way";
        // A boost already under way counts as success, and no second routine is started over it.
        if (Boost::isBoosting) return std::nullopt;
        Boost::isBoosting = true;
        hero->isBoosting = true;
        hero->StartCoroutine(Boost::BoostRoutine(*hero));
        return std::nullopt;
    }
    return "unknown screen";
}

}  // namespace zk
