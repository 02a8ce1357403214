#pragma once
#include "run/ObstacleBlock.h"

namespace zk {

/// A mole that pops out towards the lane and back in, turn by turn.
class Mole : public ObstacleBlock {
public:
    /// Local z of a lowered mole (hidden behind the lane).
    static constexpr float MOLE_UP_POS = 0.4f;
    /// Local z of a raised mole (in the lane, deadly).
    static constexpr float MOLE_DOWN_POS = -0.8f;

    bool startRaised = false;
    /// Seconds the mole stays in each state before it moves.
    float changeFrequency = 1.0f;
    float changeTimer = 0;
    bool isRaised = false;
    bool isAnimating = false;
    GameObject* mole = nullptr;

    void Setup(ObstacleBlock& _block) override;
    /// Called every frame while active: counts down to the next move.
    void Update() override;
    void OnAnimationComplete();
    /// The mole's local position with z for the given state, x and y kept.
    static Vec3 GetMoleLocalPositionForState(bool raised, const Transform& moleTransform);
};

}  // namespace zk
