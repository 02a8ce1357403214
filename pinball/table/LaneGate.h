#pragma once
#include "platform/core/Component.h"

namespace zk {

class Collider;

/// The gate at the top of the launch lane: open while the ball waits on the plunger, shut once the
/// ball has passed its sensor, so a ball in play cannot fall back into the lane.
class LaneGate : public Component {
public:
    /// The solid wall the gate puts in the way, and its look.
    Collider* wall = nullptr;
    GameObject* wallLook = nullptr;

    void OnTriggerEnter(Collider& other) override;
    void Open();
    void Close();
    bool isClosed() const { return closed_; }

private:
    bool closed_ = false;
};

}  // namespace zk
