#include "shell/BackButtonHandler.h"

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace zk {

void BackButtonHandler::Awake() { RegisterInstance(); }

void BackButtonHandler::Update() {
    if (Input::GetKeyUp(Key::Back)) PressBack();
}

void BackButtonHandler::SetButton(Button* button) { target_ = Ref<Button>(button); }

void BackButtonHandler::RemoveButton(Button* button) {
    if (button && target_.get() == button) target_ = Ref<Button>();
}

void BackButtonHandler::ClearAll() { target_ = Ref<Button>(); }

Button* BackButtonHandler::currentBackButton() {
    Button* target = target_.get();
    // A screen still fading in, or hidden without clearing its button, has nothing the player could press yet.
    return target && target->isActiveAndEnabled() && target->IsInteractable() ? target : nullptr;
}

bool BackButtonHandler::PressBack() {
    Button* target = currentBackButton();
    if (!target) return false;
    target_ = Ref<Button>();
    Log::Info("Back key presses '{}'.", target->name());
    target->Press();
    return true;
}

}  // namespace zk
