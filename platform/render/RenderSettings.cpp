/*
 * Turns camera distance into a linear fog factor: with start 100 and end 300, distance 150 gives
 * 0.75.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace zk {

float RenderSettings::FogFactor(float distance) {
    if (!state.fog) return 1.0f;
    const float span = state.fogEndDistance - state.fogStartDistance;
    // An empty or reversed range becomes a hard step at the end distance.
    if (span <= 0) return distance < state.fogEndDistance ? 1.0f : 0.0f;
    return std::clamp((state.fogEndDistance - distance) / span, 0.0f, 1.0f);
}

}  // namespace zk
