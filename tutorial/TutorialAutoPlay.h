#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "run/AutoPlay.h"

#include <vector>

namespace zk {

class TutorialBlocker;

/// The `--autoplay` player of the guided run: it reads the tutorial's sheet on the screen, steers around the
/// walls the way the run's bot does, lets go inside the blocker's zone and holds on again once the bar is gone.
class TutorialAutoPlay : public Component {
public:
    /// A person reads a death's text before touching again.
    static constexpr float READ_SECONDS = 0.8f;

    void Update() override;
    void OnDisable() override;

private:
    void ReadObstacles();
    void Press(Vec2 screen);
    void Release();
    std::vector<ScreenShape> shapes_;
    TutorialBlocker* blocker_ = nullptr;
    bool down_ = false;
    float readFor_ = 0;
};

}  // namespace zk
