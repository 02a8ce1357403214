#pragma once
#include "pinball/table/CaseType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace zk {

class MeshRenderer;
class ParticleSystem;
class RewardObject;

/// A prize bumper: counts the ball's hits and gives its prize when the count is reached.
class Bumper : public Component {
public:
    /// The part that swells on a hit.
    GameObject* mesh = nullptr;
    uint32_t timesHit = 0;
    uint32_t maxTimesHit = 3;
    CaseType type = CaseType::Green;
    int32_t index = 0;
    const RewardObject* reward = nullptr;
    /// Speed the ball leaves the bumper with, at least.
    float kick = 8.0f;
    ParticleSystem* particles = nullptr;
    ParticleSystem* finishParticles = nullptr;
    /// Shapes that show the prize; coloured by its kind and coin colour.
    std::vector<MeshRenderer*> prizeIcon;
    MeshRenderer* rarityCircle = nullptr;
    /// Progress towards the prize, 0 to 1, one value per fill shown; the fill objects grow with it.
    std::vector<float> progressFill;
    std::vector<GameObject*> progressFillObjects;
    Vec3 startingLocalScale{1};

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    void SetReward(const RewardObject* prize);
    /// One hit of the ball: swell, count, and give the prize on the last one.
    void Hit();
    bool completed() const { return completed_; }

private:
    void SetFill(float amount);
    bool completed_ = false;
    bool started_ = false;
};

}  // namespace zk
