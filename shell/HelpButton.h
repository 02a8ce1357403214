#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>

namespace zk {

class Button;
class ExtraInstructions;
class GameObject;
class RectTransform;

/// Where a screen puts its help button and the window the button opens, in its canvas's reference units.
struct HelpButtonPlacement {
    Vec2 buttonAnchor{0, 1};
    Vec2 buttonPos{0, 0};
    Vec2 windowPos{0, 0};
    Vec2 windowSize{460, 300};
};

/// The round "?" of a screen: a tap opens a help window with a short explanation of the screen, grown out of the
/// button; a second tap, a tap on the window or the back key closes it, and the back key then goes back to what
/// the screen had registered.
class HelpButton : public Component {
public:
    /// Builds the button under `buttonParent` and its window (text from `label`) over everything under `windowParent`.
    static HelpButton* Create(GameObject& buttonParent, GameObject& windowParent, const std::string& label,
                              const HelpButtonPlacement& place);

    void Open();
    void Close();
    /// The button's tap: opens the window, or closes it when open.
    void OnPressed();
    bool isOpen() const { return isOpen_; }

    Button* button = nullptr;
    ExtraInstructions* instructions = nullptr;
    /// The window; a tap on it closes it.
    Button* windowButton = nullptr;

private:
    bool isOpen_ = false;
    Ref<Button> screenBackButton_;
};

}  // namespace zk
