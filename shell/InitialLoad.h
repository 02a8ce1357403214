#pragma once
#include "platform/core/Component.h"

namespace zk {

/// The boot step of "InitialLoad": fixes the frame rate and, on the first launch only, picks the language of
/// the system's locale.
class InitialLoad : public Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    /// The first time: 60 frames a second, and the system's language while the tutorial has not begun.
    void OnEnable() override;

private:
    bool enabledOnce_ = false;
};

}  // namespace zk
