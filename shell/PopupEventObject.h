#pragma once
#include "platform/core/Component.h"
#include "shell/PopupEventTypes.h"

namespace zk {

class Button;

/// One child of the popup window: which kind of popup it is, and the button the back key presses while it shows.
class PopupEventObject : public Component {
public:
    PopupEventTypes eventType = PopupEventTypes::Generic;
    Button* closeButton = nullptr;

    /// Fills the popup just before it shows (the rental popup reads the current rental here).
    virtual void Setup() {}
};

}  // namespace zk
