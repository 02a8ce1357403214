/*
 * Builds a reward's display text from its label through the RewardLabels hooks, falling back to
 * the raw label while a hook is unset.
 */
#include "economy/RewardObject.h"

#include "platform/core/Log.h"

namespace zk {

std::string RewardObject::ToString() const {
    std::string text = RewardName() + " | " + unlockId + " | " + std::string(RewardTierName(tier)) + " | [";
    for (size_t i = 0; i < themes.size(); ++i) {
        if (i > 0) text += ", ";
        text += RewardThemeName(themes[i]);
    }
    return text + "]";
}

std::string RewardObject::RewardName() const {
    // An empty label returns before any lookup, so it logs no warning.
    if (rewardLabel.empty()) return {};
    if (!RewardLabels::current) return rewardLabel;
    std::string text = RewardLabels::current(rewardLabel);
    if (!text.empty()) return text;
    // Logged again on each call, since the miss is not remembered.
    Log::Warning("Missing : " + rewardLabel);
    return GetEnglishRewardName();
}

std::string RewardObject::GetEnglishRewardName() const {
    if (rewardLabel.empty()) return {};
    if (!RewardLabels::english) return rewardLabel;
    return RewardLabels::english(rewardLabel);
}

}  // namespace zk
