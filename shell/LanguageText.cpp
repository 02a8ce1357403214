/*
 * Keeps a text element showing its label in the right language and font. Awake subscribes to the
 * language event and fills the element once; later events and SetLabel run the same
 * ChangeLanguage. That method looks the label up through TextOf, stores the result in textString,
 * then picks the font.
 */
#include "shell/LanguageText.h"

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"

namespace zk {

namespace {
// A language without a table of its own, such as None here, falls back to the current language's
// table.
const std::string* TextOf(Language lang, const std::string& label) {
    DataManager* data = DataManager::instance;
    if (!data) return nullptr;
    const LanguageData* table = IsTableLanguage(lang) ? data->Table(lang) : data->currentLanguage();
    return table ? data->textDataType.Find(*table, label) : nullptr;
}
}  // namespace

void LanguageText::Awake() {
    text = GetComponent<Text>();
    // Registered under `this`, the key by which OnDestroy removes it; a listener left behind would
    // call a destroyed component.
    LanguageController::LanguageChange.Add([this] { ChangeLanguage(); }, this);
    ChangeLanguage();
}

void LanguageText::OnDestroy() { LanguageController::LanguageChange.RemoveOwner(this); }

void LanguageText::ChangeLanguage() {
    Text* element = text.get();
    if (!element) return;
    // Built before the boot has read the tables (the long-lived popups are): keep the built text until the first change.
    if (!DataManager::instance) return;
    if (textLabel.empty()) {
        textString.clear();
    } else if (forcedLanguage == Language::None) {
        // A label missing or empty in the current language shows its English text, and nothing if
        // English lacks it too.
        const std::string* own = TextOf(Language::None, textLabel);
        const std::string* english = TextOf(Language::English, textLabel);
        if (own && !own->empty())
            textString = *own;
        else if (english && !english->empty())
            textString = *english;
        else
            textString.clear();
    } else {
        // A forced language has no English fallback: a missing label shows as empty.
        const std::string* forced = TextOf(forcedLanguage, textLabel);
        textString = forced ? *forced : std::string();
    }
    element->SetText(textString);

    const Language fontLanguage = forcedLanguage != Language::None ? forcedLanguage : LanguageController::language;
    // The element's own font wins only if the list reaches this index and the entry is set. With
    // three entries, language index 5 takes the controller's font.
    const auto i = static_cast<size_t>(fontLanguage);
    if (IsTableLanguage(fontLanguage) && i < forcedFont.size() && forcedFont[i]) {
        element->font = forcedFont[i];
    } else if (LanguageController::instance) {
        element->font = LanguageController::instance->FontFor(fontLanguage);
    }
}

void LanguageText::SetLabel(std::string label) {
    textLabel = std::move(label);
    ChangeLanguage();
}

}  // namespace zk
