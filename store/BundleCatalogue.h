#pragma once
#include "store/BundleObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// The bundles of the game's content ("assets/store/bundles.json"), kept for the whole app run and handed to the
/// unlocks, which pick the one on offer.
class BundleCatalogue {
public:
    static inline std::string contentPath;  // the assets' "store/bundles.json" when empty

    /// Finds the catalogue's reward of an id, or null.
    using RewardLookup = std::function<const RewardObject*(std::string_view unlockId)>;

    /// Reads the bundles against the unlocks' catalogue; unknown reward ids and broken entries are logged and left out.
    static std::vector<std::unique_ptr<BundleObject>> Load(const std::string& path);
    /// Reads the text of `file`, finding each reward with `findReward`.
    static std::vector<std::unique_ptr<BundleObject>> Parse(std::string_view text, const std::string& file,
                                                            const RewardLookup& findReward);
    /// Gives the unlocks the bundles (then re-runs their set-up) unless they already have bundles.
    static void Install();
    /// Lets the unlocks read the bundles when they are made, so the boot offers one from the first start.
    static void InstallAtBoot();
    /// The store's own object for a bundle the unlocks hold, or null for one the store did not make.
    static const BundleObject* Find(const RewardBundle* bundle);

private:
    static std::vector<const RewardBundle*> LoadForUnlocks();
    static inline std::vector<std::unique_ptr<BundleObject>> bundles_;
};

}  // namespace zk
