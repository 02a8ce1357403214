/*
 * Writes the label on the first enable only, looking for a Text on its own object when none is
 * assigned.
 */
#include "shell/VersionNumber.h"

#include "platform/core/Application.h"
#include "platform/ui/Text.h"

namespace zk {

void VersionNumber::OnEnable() {
    if (shownOnce_) return;
    shownOnce_ = true;
    if (!text) text = GetComponent<Text>();
    if (text) text->SetText("Ver. " + Application::version());
}

}  // namespace zk
