#pragma once
#include <cstdint>

namespace zk {

/// Colour of the phone's charge; `Universal` stands for coins of any colour.
enum class BatteryState : int32_t { Universal = -1, Green = 0, Yellow = 1, Red = 2 };

/// The state's name in analytics and logs; a value outside the enum reads as "Universal".
constexpr const char* BatteryStateName(BatteryState state) {
    switch (state) {
        case BatteryState::Green: return "Green";
        case BatteryState::Yellow: return "Yellow";
        case BatteryState::Red: return "Red";
        case BatteryState::Universal: break;
    }
    return "Universal";
}

}  // namespace zk
