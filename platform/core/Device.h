#pragma once

namespace zk {

/// Readings of the device the game runs on.
class Device {
public:
    /// The battery charge in [0, 1], or a negative value when the device has no battery reading.
    static float BatteryLevel();
    /// Forces the reading (for tests and `--battery`); a negative value removes the override.
    static void ForceBatteryLevel(float level) { forcedLevel = level; }
    /// The forced reading, negative when none is.
    static float ForcedBatteryLevel() { return forcedLevel; }

private:
    static inline float forcedLevel = -1.0f;
};

}  // namespace zk
