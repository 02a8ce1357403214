#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace zk {

/// A tap target: `OnClick` runs when a finger lifts over the button it pressed, while it is interactable.
class Button : public Selectable {
public:
    Event<> OnClick;

    void OnPointerClick(const PointerEventData& e) override;
    /// Clicks the button as a tap would (the autoplay bot and tests press buttons this way).
    void Press();
};

}  // namespace zk
