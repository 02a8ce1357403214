/*
 * Plays rumbles on SDL's first haptic device, which is opened by the first vibration that passes
 * the preference check. The two file-level variables keep the handle and whether opening was
 * tried, so a failure is remembered until Shutdown clears both.
 */
#include "shell/Vibration.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

#include <SDL.h>

#include <algorithm>

namespace zk {

namespace {

SDL_Haptic* haptic = nullptr;
bool tried = false;

}  // namespace

bool Vibration::IsOn() { return Prefs::GetInt(PREF_KEY, 0) == 1; }

bool Vibration::OpenDevice() {
    if (tried) return haptic != nullptr;
    tried = true;
    if (!Application::headless() && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
        haptic = SDL_HapticOpen(0);
        // A device that cannot rumble is closed again, so a handle that is kept can always play.
        if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
            SDL_HapticClose(haptic);
            haptic = nullptr;
        }
    }
    if (!haptic) Log::Info("No vibration device on this machine; vibrations are not felt.");
    return haptic != nullptr;
}

namespace {

/// The strength a vibration without an amplitude gets: the device's usual one.
constexpr int DEFAULT_AMPLITUDE = 192;

}  // namespace

void Vibration::Vibrate(int milliseconds) { Vibrate(milliseconds, DEFAULT_AMPLITUDE); }

void Vibration::Vibrate(int milliseconds, int amplitude) {
    if (!IsOn() || milliseconds <= 0) return;
    ++feltCount_;
    if (!OpenDevice()) return;
    // An amplitude of 192 becomes 192 / 255, about 0.75; 0 or less counts as 1.
    const float strength = static_cast<float>(std::clamp(amplitude, 1, 255)) / 255.0f;
    SDL_HapticRumblePlay(haptic, strength, static_cast<Uint32>(milliseconds));
}

void Vibration::Shutdown() {
    if (haptic) SDL_HapticClose(haptic);
    haptic = nullptr;
    tried = false;
}

}  // namespace zk
