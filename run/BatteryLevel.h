#pragma once
#include "economy/BatteryState.h"

namespace zk {

/// The phone's real charge and its colour; nothing is cached, every call reads the device.
class BatteryLevel {
public:
    /// Charge in [0, 1]; a device without a battery reading reports a full charge.
    static float GetBatteryLevel();
    /// Red below 0.33, Yellow from 0.33 to 0.66 inclusive, Green above.
    static BatteryState GetBatteryState(float batteryLevel);
    /// The state of the real charge, ignoring any forced value of the HUD.
    static BatteryState GetBatteryState() { return GetBatteryState(GetBatteryLevel()); }
};

}  // namespace zk
