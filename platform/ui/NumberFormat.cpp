/*
 * Turns numbers into whole-number text, with or without thousands separators. Both forms share one
 * rounding step, so they agree on the value.
 */
#include "platform/ui/NumberFormat.h"

#include <fmt/format.h>
#include <cmath>

namespace zk {

namespace {

// Halves round away from zero, as the game's number formats do.
long long RoundWhole(double value) { return static_cast<long long>(std::llround(value)); }

}  // namespace

std::string Format0(double value) { return fmt::format("{}", RoundWhole(value)); }

std::string FormatN0(double value) {
    const long long whole = RoundWhole(value);
    // Negating as unsigned avoids overflow for the smallest long long.
    const std::string digits = fmt::format(
        "{}", whole < 0 ? -static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole));
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (whole < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma precedes a digit when a multiple of three remain: 12345 gets one at i = 2.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string FormatNumber(double value, const std::string& format) {
    if (format == "n0" || format == "N0") return FormatN0(value);
    return Format0(value);
}

}  // namespace zk
