/*
 * Does the wallet arithmetic in which universal coins fill in for missing coloured ones.
 * CanPurchase answers whether a price can be met and GetSpend what to take for it, while
 * GetDeficitSpend works out what remains, colour by colour.
 */
#include "economy/Currency.h"

#include <fmt/format.h>

#include <algorithm>

namespace zk {

int32_t Currency::GetForState(BatteryState state) const {
    switch (state) {
        case BatteryState::Green: return green_;
        case BatteryState::Yellow: return yellow_;
        case BatteryState::Red: return red_;
        default: return universal_;
    }
}

Currency Currency::SetToState(BatteryState state, int32_t amount) const {
    switch (state) {
        case BatteryState::Green: return {amount, 0, 0, 0};
        case BatteryState::Yellow: return {0, amount, 0, 0};
        case BatteryState::Red: return {0, 0, amount, 0};
        default: return {0, 0, 0, amount};
    }
}

// Members below 0 reduce the sum: (5,-2,0,0) totals 3, while its deficit total is 2.
int32_t Currency::GetTotal() const { return green_ + yellow_ + red_ + universal_; }

int32_t Currency::GetDeficitTotal() const {
    int32_t deficit = 0;
    for (const int32_t member : {green_, yellow_, red_, universal_})
        if (member < 0) deficit -= member;
    return deficit;
}

// A wallet of (3,10,0,5) facing a price of (5,4,2,0) lacks 2 green and 2 red, so it spends
// (3,4,0,4). If universal coins can't cover the shortfall, the result is simply less than the
// price.
Currency Currency::GetSpend(const Currency& price) const {
    const int32_t shortfall = std::max(price.green_ - green_, 0) + std::max(price.yellow_ - yellow_, 0) +
                              std::max(price.red_ - red_, 0);
    return {std::min(green_, price.green_), std::min(yellow_, price.yellow_), std::min(red_, price.red_),
            std::min(universal_, shortfall)};
}

bool Currency::CanPurchase(const Currency& price) const {
    const Currency d = *this - price;
    // A negative universal remainder is itself part of the deficit, so it can never pass.
    return d.universal_ >= d.GetDeficitTotal();
}

Currency Currency::GetDeficitSpend(const Currency& other) const {
    int32_t colours[3] = {red_ - other.red_, yellow_ - other.yellow_, green_ - other.green_};
    int32_t pool = universal_;
    for (int32_t& colour : colours) {
        if (colour >= 0) continue;
        // The upper bound is held at 0 or more because std::clamp requires it not to be below the
        // lower one; a negative pool covers nothing.
        const int32_t covered = std::clamp(-colour, 0, std::max(pool, 0));
        colour += covered;
        pool -= covered;
        if (colour < 0) pool = 0;
    }
    return {colours[2], colours[1], colours[0], pool};
}

std::string Currency::ToString() const { return fmt::format("({},{},{},{})", green_, yellow_, red_, universal_); }

}  // namespace zk
