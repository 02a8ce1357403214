/*
 * Labels texts through their LanguageText component and wraps strings in rich-text colour tags.
 */
#include "characterselect/ScreenText.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "shell/LanguageText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace zk::ScreenText {

void Localise(Text* text, const std::string& label) {
    if (!text) return;
    // A second call relabels the component already there instead of adding another.
    if (auto* existing = text->gameObject().GetComponent<LanguageText>()) {
        existing->SetLabel(label);
        return;
    }
    text->gameObject().AddComponent<LanguageText>(label);
}

std::string ColorTag(const Color& c, const std::string& body) {
    // Clamps before scaling, so a channel stays two hex digits; (1, 0.5, 0.5, 1) gives FF8080FF,
    // as 127.5 rounds up to 128.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", byte(c.r), byte(c.g), byte(c.b), byte(c.a), body);
}

}  // namespace zk::ScreenText
