/*
 * Turns pointer clicks and direct presses into one guarded click event.
 */
#include "platform/ui/Button.h"

namespace zk {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
}

}  // namespace zk
