#pragma once
#include "platform/core/Math.h"

#include <vector>

namespace zk {

struct ColorPalette {
    /// Main, secondary and tertiary obstacle colours.
    std::vector<Color> obstacleColors;
    /// Background, circuit mask, circuit lines.
    std::vector<Color> backgroundColors;
};

struct FogValues {
    float fogStartDistance = 0;
    float fogEndDistance = 0;
};

}  // namespace zk
