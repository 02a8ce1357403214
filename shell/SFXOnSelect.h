#pragma once
#include "platform/core/Component.h"
#include "shell/AudioManager.h"

namespace zk {

/// Gives the element it sits on its click sound.
class SFXOnSelect : public Component {
public:
    static constexpr float CLICK_VOLUME = 0.75f;

    SFXType sfx = SFXType::UI_Button;

    /// The player tapped the element: plays `sfx` at the click volume.
    void OnSelect();
};

}  // namespace zk
