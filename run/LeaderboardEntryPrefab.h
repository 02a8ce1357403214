#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "services/SocialManager.h"

#include <array>

namespace zk {

class Image;
class Text;

/// One row of the in-game leaderboard: rank, picture, name and score on an alternating background.
class LeaderboardEntryPrefab : public Component {
public:
    static constexpr float ROW_HEIGHT = 72.0f;

    /// Builds a row under `parent` (stretched across it) and returns its component.
    static LeaderboardEntryPrefab* Create(GameObject& parent, float width);

    void Setup(const FriendScore& entry, int rankNumber);

    Text* rank = nullptr;
    Text* displayName = nullptr;
    Text* score = nullptr;
    Image* profilePic = nullptr;
    Image* background = nullptr;
    /// Two alternating row colours, then the colour of the player's own row.
    std::array<Color, 3> backgroundColors{Color(0.16f, 0.17f, 0.22f, 1.0f), Color(0.21f, 0.22f, 0.28f, 1.0f),
                                          Color(0.85f, 0.62f, 0.12f, 1.0f)};
};

}  // namespace zk
