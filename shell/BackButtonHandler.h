#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

namespace zk {

class Button;

/// The phone's back key: releasing it presses the one registered button, the close or back button of the screen that
/// opened last. The target is cleared before it is pressed, so a screen that stays open after its back action
/// registers again. Kept for the whole app run.
class BackButtonHandler : public Singleton<BackButtonHandler> {
public:
    void Awake() override;
    void Update() override;

    /// Makes `button` the back-key target, in place of the one before.
    void SetButton(Button* button);
    /// Clears the target if it is `button`, for a screen that closed by other means.
    void RemoveButton(Button* button);
    void ClearAll();
    /// The button the next back-key release would press, or null while there is none or it cannot be pressed.
    Button* currentBackButton();
    /// What a back-key release does: the target is cleared, then pressed. False when there was none.
    bool PressBack();

private:
    Ref<Button> target_;
};

}  // namespace zk
