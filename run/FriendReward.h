#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "services/SocialManager.h"

namespace zk {

class BoxCollider;
class CanvasGroup;
class Image;
class Text;

/// A marker across the run at the height of a score to beat: a friend's score, or the player's own high
/// score. Two bars, an icon, a name and the score; passing it plays a short celebration.
class FriendReward : public Component {
public:
    static constexpr const char* TAG = "Friend";
    /// Canvas units per world unit is 1 / CANVAS_SCALE.
    static constexpr float CANVAS_SCALE = 0.01f;

    /// Builds the marker's parts under `root` and returns its component.
    static FriendReward* Create(GameObject& root, float laneWidth);

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

    void Setup(const FriendScore& score);
    /// The celebration: bars flash white, the texts fade, the bars empty, four bumper sounds.
    void AnimateReward();
    const zk::FriendScore& FriendScore() const { return friendScore; }

    Image* leftBar = nullptr;
    Image* rightBar = nullptr;
    Image* icon = nullptr;
    BoxCollider* localCollider = nullptr;
    Color friendRewardColor{0.25f, 0.75f, 1.0f, 1.0f};
    Color localUserColor{1.0f, 0.82f, 0.15f, 1.0f};
    Text* friendName = nullptr;
    Text* scoreText = nullptr;
    CanvasGroup* alphaFadeGroup = nullptr;
    zk::FriendScore friendScore;
    bool celebrated = false;

private:
    Routine AnimateRewardRoutine();
};

}  // namespace zk
