#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace zk {

/// The pump beside the table: pumping once starts a stream of extra balls a few seconds after launch.
class PinballPump : public Component {
public:
    GameObject* pump = nullptr;
    GameObject* pumpJoint = nullptr;
    Vec3 pumpStartSca{1};
    Vec3 pumpEndSca{1};
    Vec3 pumpStartPos{0};
    Vec3 pumpEndPos{0};
    float pumpIdleTimer = 0.0f;
    float ballSpawnTimer = 0.0f;
    bool usedPump = false;
    bool timerComplete = false;
    RoutineHandle ballSpawnRoutine;
    std::vector<Ref<GameObject>> spawnedBalls;
    GameObject* batteryBall = nullptr;
    float idleSeconds = 2.7f;
    int extraBalls = 5;
    float extraBallInterval = 5.0f;
    float spawnDelay = 5.0f;
    /// Where extra balls start while the main ball still waits in the launch lane.
    Vec3 fieldSpawn{0, 13.0f, 0};

    void Update() override;
    void Pump();
    void ReleasePump();
    void StopExtraBalls();
    /// Hides the main ball and removes every extra ball.
    void HideAllBalls();
    /// A new round: the pump may start extra balls again.
    void ResetRound();
    /// Forgets an extra ball that left play.
    void Forget(GameObject& ball);
    int liveExtraBalls() const;

private:
    Routine SpawnBalls();
};

}  // namespace zk
