#pragma once
#include "economy/BatteryState.h"
#include "platform/core/Component.h"

namespace zk {

class ModelLook;

/// Colours a display coin of the battery lesson as a coin picked up now would be: by the battery state.
class BatteryCoinLook : public Component {
public:
    ModelLook* look = nullptr;

    /// Called every frame after the tweens, so the lesson's forced charge of this frame shows.
    void LateUpdate() override;

private:
    BatteryState shown_ = BatteryState::Universal;
};

}  // namespace zk
