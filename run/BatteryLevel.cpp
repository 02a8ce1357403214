/*
 * Turns the device's charge into a level and a colour, counting a reading below 0 or above 1 as a
 * full battery.
 */
#include "run/BatteryLevel.h"

#include "platform/core/Device.h"

namespace zk {

float BatteryLevel::GetBatteryLevel() {
    const float level = Device::BatteryLevel();
    if (level < 0.0f || level > 1.0f) return 1.0f;
    return level;
}

BatteryState BatteryLevel::GetBatteryState(float batteryLevel) {
    if (batteryLevel < 0.33f) return BatteryState::Red;
    if (batteryLevel <= 0.66f) return BatteryState::Yellow;
    return BatteryState::Green;
}

}  // namespace zk
