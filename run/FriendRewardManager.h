#pragma once
#include "platform/core/Singleton.h"
#include "services/SocialManager.h"

#include <vector>

namespace zk {

class FriendReward;

/// Places a `FriendReward` across the run at the height of each friend's score and of the player's own high
/// score (height = score × 3), and rebuilds them when the high score or the loaded scores change.
class FriendRewardManager : public SceneInstance<FriendRewardManager> {
public:
    static constexpr float HEIGHT_PER_POINT = 3.0f;
    /// Markers are kept for the best scores only.
    static constexpr size_t MAX_MARKERS = 50;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// The scores to mark, best first: the loaded friends' scores (when signed in) and the player's own.
    std::vector<FriendScore> ScoresToMark() const;
    void Refresh();

    std::vector<FriendReward*> markers;
    float laneWidth = 6.0f;

private:
    int shownHighScore_ = -1;
    size_t shownFriendCount_ = 0;
    bool shownSignedIn_ = false;
};

}  // namespace zk
