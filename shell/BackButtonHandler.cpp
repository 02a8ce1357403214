#include "shell/BackButtonHandler.h"

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

#include <algorithm>

namespace zk {

void BackButtonHandler::Awake() { RegisterInstance(); }

void BackButtonHandler::Update() {
    if (Input::GetKeyDown(Key::Back)) PressBack();
}

void BackButtonHandler::SetButton(Button* button) {
    if (!button) return;
    RemoveButton(button);
    targets_.emplace_back(button);
}

void BackButtonHandler::RemoveButton(Button* button) {
    std::erase_if(targets_, [button](const Ref<Button>& target) { return !target || target.get() == button; });
}

void BackButtonHandler::ClearAll() { targets_.clear(); }

void BackButtonHandler::DropDead() {
    // A screen that closed without taking its button off leaves it behind, no longer pressable: skip it.
    while (!targets_.empty()) {
        Button* top = targets_.back().get();
        if (top && top->isActiveAndEnabled() && top->IsInteractable()) return;
        targets_.pop_back();
    }
}

Button* BackButtonHandler::currentBackButton() {
    DropDead();
    return targets_.empty() ? nullptr : targets_.back().get();
}

bool BackButtonHandler::PressBack() {
    Button* target = currentBackButton();
    if (!target) return false;
    // Taken off before pressing, so a screen that stays open registers again from its own handler.
    targets_.pop_back();
    Log::Info("Back key presses '{}'.", target->name());
    target->Press();
    return true;
}

}  // namespace zk
