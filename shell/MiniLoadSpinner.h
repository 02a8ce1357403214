#pragma once
#include "platform/core/Component.h"

namespace zk {

/// Turns its object about the screen axis while enabled: the mini-load overlay's spinner.
class MiniLoadSpinner : public Component {
public:
    float degreesPerSecond = -360.0f;
    void Update() override;
};

}  // namespace zk
