#pragma once
#include "run/BlockTimer.h"
#include "run/ObstacleBlock.h"
#include "run/RingSet.h"

#include <vector>

namespace zk {

/// A gate whose current switches on for `onTime` and off for `offTime`; while it is off its rings
/// light one by one like a countdown, the last exactly when the current comes back.
class ElectricGate : public ObstacleBlock {
public:
    float onTime = 1.5f;
    float offTime = 2.0f;
    /// Seconds after activation before the current first comes on.
    float startTime = 0;
    float currentTime = 0;
    float totalTime = 0;
    /// The deadly current between the posts.
    GameObject* electricCurrent = nullptr;
    std::vector<RingSet> ringParts;

    void Setup(ObstacleBlock& _block) override;
    /// Called each time the block becomes active: the cycle starts over with the start wait.
    void OnEnable() override;
    /// Called every frame while active: one step of the cycle.
    void Update() override;

private:
    enum class Phase { Start, On, Off };
    void TurnOn();
    void TurnOff();
    void LightRing(const RingSet& ring, bool lit);

    Phase phase_ = Phase::Start;
    size_t nextRing_ = 0;
    BlockTimer timer_;
};

}  // namespace zk
