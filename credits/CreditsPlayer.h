#pragma once
#include "run/Player.h"

namespace zk {

/// The hero of the credits: it climbs through the credit lines as in a run, but nothing kills it; the climb
/// ends (back to "Main") when it sinks out of view, passes the last line or the player presses back.
class CreditsPlayer : public Player {
public:
    /// Climbing speeds against the target speed b: holding climbs up to b / 2, a speed above b is cut to b / 2,
    /// releasing sinks down to -b / 4.
    static constexpr float HOLD_ACCELERATION = 16.0f;
    static constexpr float RELEASE_DECELERATION = 8.0f;

    void Update() override;
    void HoldUpdate() override;
    void StartGame() override;
    void TriggerEntered(Collider& other) override;
    Routine GameOver() override;

    /// Ends the credits now (the last line passed, or the back key).
    void EndCredits();
    /// The target speed b of the current speed step.
    float CreditsTargetSpeed() const { return 2.25f + static_cast<float>(speedIndex) * 0.15f; }
};

}  // namespace zk
