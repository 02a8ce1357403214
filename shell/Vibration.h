#pragma once

namespace zk {

/// The device's vibrator: one-shot vibrations, felt only while the player's "Vibration" preference is 1.
class Vibration {
public:
    static constexpr const char* PREF_KEY = "Vibration";

    static bool IsOn();
    /// Vibrates for `milliseconds` when the preference is on; a machine without a vibrator logs it once.
    static void Vibrate(int milliseconds);
    /// As Vibrate, at a strength of `amplitude` out of 255 (the phone's scale).
    static void Vibrate(int milliseconds, int amplitude);
    /// Vibrations asked for while the preference was on, since the start (what a test can observe headless).
    static int feltCount() { return feltCount_; }
    /// Closes the device (at exit).
    static void Shutdown();

private:
    static bool OpenDevice();
    static inline int feltCount_ = 0;
};

}  // namespace zk
