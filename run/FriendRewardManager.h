#pragma once
#include "platform/core/Singleton.h"
#include "services/SocialManager.h"

#include <vector>

namespace zk {

class FriendReward;

/// Places the markers of the scores to beat across the run when "Main" starts, each at the height where the
/// hero reaches that score (score × 3): for a signed-in player one per friend's score, in the order the
/// platform lists them, or, with no friends' scores, one for the player's own high score.
class FriendRewardManager : public SceneInstance<FriendRewardManager> {
public:
    static constexpr float HEIGHT_PER_POINT = 3.0f;

    void Awake() override;
    /// Called once before the first frame; the save and the game-services link exist by now.
    void Start() override;

    /// The scores to mark: nothing while signed out; else the friends' scores, or the own best when there are none.
    std::vector<FriendScore> ScoresToMark() const;
    void SetupFriendInfo();
    void SpawnFriendPrefab(const FriendScore& friendScore);

    std::vector<FriendReward*> markers;
    float laneWidth = 6.0f;
};

}  // namespace zk
