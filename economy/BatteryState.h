#pragma once
#include <cstdint>

namespace zk {

/// Colour of the phone's charge; `Universal` stands for coins of any colour.
enum class BatteryState : int32_t { Universal = -1, Green = 0, Yellow = 1, Red = 2 };

}  // namespace zk
