#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Layout.h"

namespace zk {

class GameObject;
class Image;
class RectTransform;
class Toggle;

/// One theme button of the skins and accessories popup; on shows its theme's items.
class ThemeButtonPrefab : public Component {
public:
    /// Called once at creation: builds the button's parts and binds its toggle.
    void Awake() override;

    void Setup(int _themeIndex);
    void OnValueChanged();
    /// Leaves the toggle group and stops answering it: the button is about to be destroyed.
    void Retire();

    RectTransform* rectTransform = nullptr;
    /// The preferred size of the template; scaled by the canvas height at Setup.
    float preferredHeight = 110.0f;
    float preferredWidth = 110.0f;
    Toggle* toggle = nullptr;
    Image* icon = nullptr;
    GameObject* newIndicator = nullptr;
    int themeIndex = 0;
    bool retired = false;

private:
    void ApplyIcon();
    Layout layout_;
};

}  // namespace zk
