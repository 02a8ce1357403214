/*
 * Reports the battery charge: a forced level of zero or more wins, otherwise SDL's percentage, so
 * 85 becomes 0.85.
 */
#include "platform/core/Device.h"

#include <SDL.h>

namespace zk {

float Device::BatteryLevel() {
    if (forcedLevel >= 0.0f) return forcedLevel;
    int percent = -1;
    const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
    if (state == SDL_POWERSTATE_NO_BATTERY || state == SDL_POWERSTATE_UNKNOWN || percent < 0) return -1.0f;
    return static_cast<float>(percent) / 100.0f;
}

}  // namespace zk
