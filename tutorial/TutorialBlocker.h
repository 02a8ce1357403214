#pragma once
#include "run/ObstacleBlock.h"

namespace zk {

/// The bar across the lane that opens only when the hero stops inside the zone below it: it teaches letting go.
class TutorialBlocker : public ObstacleBlock {
public:
    /// Category of the tutorial's blocks on a sheet.
    static constexpr int CATEGORY = 15;

    float blockingPosX = 0.0f;
    float completionPosX = 5.5f;
    float moveDuration = 0.6f;
    /// The hero crashed into the bar and has not yet come back into the zone.
    bool isResetting = false;
    bool isComplete = false;

    /// Called once before the block's first frame.
    void Start() override;
    void Setup(ObstacleBlock& _block) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    /// Adds the blocker's kind ("TutorialBlocker") to the block table, with its pooled model.
    static void Register();
};

}  // namespace zk
