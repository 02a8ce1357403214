#pragma once
#include "platform/core/Component.h"

namespace zk {

/// Keeps this object level with another in height only (the lane's rails ride with the camera rig).
class FollowHeight : public Component {
public:
    void LateUpdate() override;

    GameObject* target = nullptr;
    /// The part of the target's height this object takes: below 1 it falls behind, as a far backdrop does.
    float share = 1.0f;
};

}  // namespace zk
