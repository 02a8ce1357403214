#pragma once
#include "platform/core/Component.h"

#include <vector>

namespace zk {

class Paddle;

/// Touches on the left half of the screen hold the left flippers up, touches on the right half the right ones.
/// Fingers the user interface took are left alone.
class PaddleTouchControls : public Component {
public:
    std::vector<Paddle*> leftPaddles;
    std::vector<Paddle*> rightPaddles;
    /// Off while a panel covers the table.
    bool acceptInput = true;

    void Update() override;
    void OnDisable() override;

private:
    void Set(std::vector<Paddle*>& paddles, bool press, bool& state);
    bool leftDown_ = false;
    bool rightDown_ = false;
};

}  // namespace zk
