#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shell/Language.h"

#include <string>
#include <vector>

namespace zk {

class Font;
class Text;

/// Fills the text element on its object with the text of a label and its language's font, and refreshes
/// itself whenever the language changes.
class LanguageText : public Component {
public:
    /// The element it fills (found on the same object).
    Ref<Text> text;
    /// The label to show.
    std::string textLabel;
    /// The string last shown, without what other code adds to it (the loading dots).
    std::string textString;
    /// Optional per-language fonts for this element, indexed by `Language`.
    std::vector<Font*> forcedFont;
    /// When set, the element always shows this language.
    Language forcedLanguage = Language::None;

    LanguageText() = default;
    explicit LanguageText(std::string label, Language forced = Language::None) : textLabel(std::move(label)), forcedLanguage(forced) {}

    /// Called once at creation: finds the text, listens to language changes and fills the text.
    void Awake() override;
    void OnDestroy() override;

    /// Refreshes the text and the font.
    void ChangeLanguage();
    /// Shows another label at once.
    void SetLabel(std::string label);
};

}  // namespace zk
