#pragma once
#include "economy/RewardTypes.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>

namespace zk {

/// Which popup the character select screen shows.
enum class CustomSelectState : int32_t { None = -1, Track = 0, Skins = 1, Accessory = 2 };

/// One theme button of the skins and accessories popup, set with the screen's content.
struct ThemeSelect {
    /// The theme's name; the logic does not read it.
    std::string themeLabel;
    RewardTheme theme = RewardTheme::All;
    /// The button's icon look while its theme is shown, and otherwise.
    Color selected = Color::White();
    Color unselected{0.55f, 0.58f, 0.66f, 1.0f};
};

}  // namespace zk
