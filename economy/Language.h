#pragma once
#include <cstdint>

namespace zk {

/// The languages the game speaks; `None` means no forced choice. Stored by number in the save.
enum class Language : int32_t {
    None = -1,
    English = 0,
    ChineseSimplified = 1,
    ChineseTraditional = 2,
    French = 3,
    Italian = 4,
    German = 5,
    Spanish = 6,
};

}  // namespace zk
