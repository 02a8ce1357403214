#pragma once
#include "economy/Currency.h"
#include "economy/RewardBundle.h"

#include <string>

namespace zk {

/// A bundle of the catalogue as the store sells it: the full price, the coins it brings and its banner picture.
class BundleObject : public RewardBundle {
public:
    /// The full price; only its universal amount is used.
    Currency cost;
    std::string banner;
    /// Coins that come with the bundle.
    Currency currency;

    /// The name in the current language, or in the first language when the current one has none; empty without a label.
    std::string BundleName() const;
    /// The price with what the player already owns taken off, in universal coins only.
    Currency ActualCost() const;
};

}  // namespace zk
