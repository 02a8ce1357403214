#pragma once
#include "economy/RewardObject.h"

#include <string>
#include <vector>

namespace zk {

/// What the unlocks need to know of a bundle: its id, whether it is premium (owned from the first start) and its rewards.
struct RewardBundle {
    std::string unlockId;
    std::string bundleLabel;
    bool isPremium = false;
    std::vector<const RewardObject*> rewards;

    std::string GetEnglishBundleName() const;
};

}  // namespace zk
