#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

#include <vector>

namespace zk {

class Button;

/// The phone's back key: each press takes the most recently registered live button off the list and presses it,
/// so only the top screen closes. A screen registers its close button when it opens; kept for the whole app run.
class BackButtonHandler : public Singleton<BackButtonHandler> {
public:
    void Awake() override;
    void Update() override;

    /// Makes `button` the back-key target (on top of the screens registered before it).
    void SetButton(Button* button);
    /// Takes `button` off the list, for a screen that closed by other means; nothing if it is not there.
    void RemoveButton(Button* button);
    void ClearAll();
    /// The button the next back-key press would press, or null.
    Button* currentBackButton();
    /// What a back-key press does: the top live target is taken off, then pressed. False when there was none.
    bool PressBack();

private:
    void DropDead();
    std::vector<Ref<Button>> targets_;
};

}  // namespace zk
