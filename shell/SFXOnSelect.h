#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "shell/AudioManager.h"

namespace zk {

/// Gives the button it sits on its click sound.
class SFXOnSelect : public Component {
public:
    static constexpr float CLICK_VOLUME = 0.75f;

    SFXType sfx = SFXType::UI_Button;

    /// Called once when the object first wakes: the button made before this component is wired now, so a
    /// panel that wakes its buttons while it is built wires nothing when it first shows.
    void Awake() override;
    /// Called once before the first frame; a button added after this component is found here.
    void Start() override;
    void OnDestroy() override;

    /// The player tapped the element: plays `sfx` at the click volume.
    void OnSelect();

private:
    void Follow();

    Ref<Button> button_;
};

}  // namespace zk
