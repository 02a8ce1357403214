#pragma once
#include "economy/Currency.h"
#include "platform/core/JsonReader.h"

#include <cstdint>
#include <string_view>

namespace zk {

/// Reads `key` of `object` written [green, yellow, red, universal], each a whole number from 0 to `max`. A missing
/// key leaves `out` as it was and answers true; a wrong one is recorded, leaves `out` and answers false.
bool ReadCurrency(const JsonReader& read, const nlohmann::json& object, std::string_view key, Currency& out, int32_t max);

}  // namespace zk
