/*
 * Reads an amount of money from a four-number JSON array, changing the caller's value only when
 * the whole array is valid.
 */
#include "economy/CurrencyJson.h"

#include <array>

namespace zk {

bool ReadCurrency(const JsonReader& read, const nlohmann::json& object, std::string_view key, Currency& out, int32_t max) {
    // A parent that is no object is treated like a missing key.
    if (!object.is_object() || !object.contains(key)) return true;
    const nlohmann::json* amounts = read.Array(object, key);
    if (!amounts) return false;
    if (amounts->size() != 4) {
        read.Fail(key, "[green, yellow, red, universal]", amounts);
        return false;
    }
    // The numbers gather here first, so a bad third one can't leave `out` half changed.
    std::array<int32_t, 4> parts{};
    const JsonReader in = read.In(key);
    for (size_t i = 0; i < parts.size(); ++i)
        if (!in.At(i).Integer((*amounts)[i], parts[i], 0, max)) return false;
    out = Currency(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

}  // namespace zk
