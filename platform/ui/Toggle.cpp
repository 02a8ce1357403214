/*
 * Flips a two-state switch on a tap and carries the change to its group and listeners. The click
 * and both setters go through Set, which ignores an unchanged state. A toggle turned on makes its
 * group turn the others off through that same Set. Toggle and group hold plain pointers to each
 * other, so each clears the other's when destroyed.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace zk {

void Toggle::Awake() {
    Selectable::Awake();
    if (graphic) graphic->SetActive(isOn_);
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // In a group that must keep one on, tapping the one that is on changes nothing.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (graphic) graphic->SetActive(on);
    // The state is stored before this call, and only turning on reaches the group, so the others
    // going off cannot loop back. They notify their listeners before this toggle does, even when
    // this one was set without notifying.
    if (on && group_) group_->NotifyOn(this);
    if (notify) OnValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_ == g) return;
    if (group_) group_->Unregister(this);
    group_ = g;
    if (group_) {
        group_->Register(this);
        // A toggle that joins while on wins over a member already on.
        if (isOn_) group_->NotifyOn(this);
    }
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
    toggles_.clear();
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : toggles_) t->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyOn(Toggle* on) {
    // A copy: listeners of the toggles may regroup them.
    const std::vector<Toggle*> others = toggles_;
    for (Toggle* t : others)
        if (t != on) t->SetIsOn(false);
}

}  // namespace zk
