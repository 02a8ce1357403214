#pragma once
#include <cstdint>
#include <string>

namespace zk {

/// The number formats the screens use: "n0" rounds to a whole number with group separators ("12,345"),
/// "0" rounds without them ("12345").
std::string FormatN0(double value);
std::string Format0(double value);
/// Formats by the format name ("n0" or "0"); any other name falls back to "0".
std::string FormatNumber(double value, const std::string& format);

}  // namespace zk
