#pragma once
#include "platform/core/Component.h"

namespace zk {

/// Stands in for the guided tutorial until it exists: it shows the tutorial's title and first instruction,
/// marks the tutorial as done and leads on to "Main" when continued or after a few seconds.
class TutorialPlaceholder : public Component {
public:
    float autoContinueSeconds = 4.0f;

    void Start() override;
    void Finish();

private:
    Routine AutoContinue();
    bool finished_ = false;
};

}  // namespace zk
