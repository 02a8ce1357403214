#pragma once
#include "platform/core/Component.h"

namespace zk {

/// The ears of spatial sources: the audio system moves the device's listener to the enabled
/// listener's object each frame. Without one, the listener stays at the origin.
class AudioListener : public Component {
public:
    ~AudioListener() override;
    /// The listener that was enabled last, or null.
    static AudioListener* active() { return active_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline AudioListener* active_ = nullptr;
};

}  // namespace zk
