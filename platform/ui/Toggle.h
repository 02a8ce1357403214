#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace zk {

class ToggleGroup;

/// An on/off switch; `graphic` (a check mark) shows while on. In a group, turning one on turns the others off.
class Toggle : public Selectable {
public:
    Event<bool> OnValueChanged;
    /// Shown while on.
    GameObject* graphic = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData& e) override;

    bool isOn() const { return isOn_; }
    /// Sets the state, telling listeners when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* group);

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

/// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void OnDestroy() override;
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* on);
    std::vector<Toggle*> toggles_;
};

}  // namespace zk
