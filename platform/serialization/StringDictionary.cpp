/*
 * Computes the bucket counts that StringDictionary reports as its hash size. Insert starts from
 * DictionaryPrime(0), which is 3, and calls DictionaryExpand when the slots reach the count and
 * none is free; BeginRestore rounds a stored size up through DictionaryPrime. The lookup index is
 * sized separately, in powers of two.
 */
#include "platform/serialization/StringDictionary.h"

#include <array>
#include <limits>

namespace zk::detail {

namespace {

// The .NET dictionary's own table of bucket counts; past its end it searches for the next prime.
constexpr std::array<int32_t, 72> PRIMES = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,    131,    163,    197,
    239,    293,     353,     431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,   2333,   2801,   3371,
    4049,   4861,    5839,    7013,    8419,    10103,   12143,   14591,   17519,   21023,   25229,   30293,  36353,  43627,  52361,
    62851,  75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237, 560689, 672827, 807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

constexpr int32_t HASH_PRIME = 101;
constexpr int32_t MAX_PRIME_ARRAY_LENGTH = 0x7FEFFFFD;

bool IsPrime(int32_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    // The 64-bit divisor keeps its square from overflowing for candidates near the int32_t limit.
    for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
        if (candidate % divisor == 0) return false;
    return true;
}

}  // namespace

int32_t DictionaryPrime(int32_t minimum) {
    for (const int32_t prime : PRIMES)
        if (prime >= minimum) return prime;
    // Starts at an odd number and steps by two; the 64-bit counter can pass the int32_t limit
    // without wrapping.
    for (int64_t i = minimum | 1; i < std::numeric_limits<int32_t>::max(); i += 2) {
        const auto candidate = static_cast<int32_t>(i);
        if (IsPrime(candidate) && (candidate - 1) % HASH_PRIME != 0) return candidate;
    }
    return minimum;
}

// A full 7 doubles to 14 and becomes 17, the next prime in the table.
int32_t DictionaryExpand(int32_t size) {
    const int64_t doubled = int64_t{size} * 2;
    if (doubled > MAX_PRIME_ARRAY_LENGTH && MAX_PRIME_ARRAY_LENGTH > size) return MAX_PRIME_ARRAY_LENGTH;
    return DictionaryPrime(static_cast<int32_t>(std::min<int64_t>(doubled, std::numeric_limits<int32_t>::max())));
}

}  // namespace zk::detail
