#pragma once
#include "economy/BatteryState.h"

#include <cstdint>
#include <string>

namespace zk {

/// An amount of money in the four coin colours. Immutable: every operation returns a new value.
class Currency {
public:
    constexpr Currency() = default;
    constexpr Currency(int32_t green, int32_t yellow, int32_t red, int32_t universal)
        : green_(green), yellow_(yellow), red_(red), universal_(universal) {}

    constexpr int32_t green() const { return green_; }
    constexpr int32_t yellow() const { return yellow_; }
    constexpr int32_t red() const { return red_; }
    constexpr int32_t universal() const { return universal_; }

    /// The member a battery state selects; any state but Green, Yellow and Red selects `universal`.
    int32_t GetForState(BatteryState state) const;
    /// A value holding only `amount`, in the member the state selects.
    [[nodiscard]] Currency SetToState(BatteryState state, int32_t amount) const;
    int32_t GetTotal() const;
    /// The sum, as a positive number, of the members below 0.
    int32_t GetDeficitTotal() const;
    /// What to take from this wallet to pay `price`: each colour as far as the wallet has it, the
    /// colour shortfall from universal coins. The price's own universal part takes no part.
    Currency GetSpend(const Currency& price) const;
    /// Whether this wallet can pay `price`, universal coins covering colour shortfalls.
    bool CanPurchase(const Currency& price) const;
    /// This minus `other` per colour, each negative colour covered from this value's universal coins,
    /// red first; `universal` of the result is what is left of them.
    Currency GetDeficitSpend(const Currency& other) const;

    /// "(green,yellow,red,universal)", plain decimal.
    std::string ToString() const;

    friend constexpr Currency operator+(const Currency& a, const Currency& b) {
        return {a.green_ + b.green_, a.yellow_ + b.yellow_, a.red_ + b.red_, a.universal_ + b.universal_};
    }
    friend constexpr Currency operator-(const Currency& a, const Currency& b) {
        return {a.green_ - b.green_, a.yellow_ - b.yellow_, a.red_ - b.red_, a.universal_ - b.universal_};
    }
    friend constexpr bool operator==(const Currency&, const Currency&) = default;

private:
    int32_t green_ = 0;
    int32_t yellow_ = 0;
    int32_t red_ = 0;
    int32_t universal_ = 0;
};

}  // namespace zk
