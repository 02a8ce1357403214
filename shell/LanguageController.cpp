/*
 * Keeps the current language in step across the save, the text tables and the fonts, and looks up
 * labels for other code. Awake fills the font list and installs the reward label hooks, then
 * OnEnable applies the saved language through ChangeLanguage. Lookups go through DataManager, so
 * they give an empty string while it does not exist.
 */
#include "shell/LanguageController.h"

#include "economy/RewardObject.h"
#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "shell/DataManager.h"

namespace zk {

void LanguageController::Awake() {
    if (!RegisterInstance()) return;
    // Fonts are added in enum order, which lets FontFor use the language's number as the index.
    languageFonts.clear();
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        languageFonts.push_back(FontLibrary::ForLanguage(std::string(LanguageCode(static_cast<Language>(i)))));
    // Reward names are labels too; the economy reads them through these hooks.
    RewardLabels::current = [](std::string_view label) { return instance ? instance->GetStringByLabel(label) : std::string(label); };
    // Reads the English table whatever language is in use, and gives back the label itself when
    // the table or the field is not there.
    RewardLabels::english = [](std::string_view label) {
        const DataManager* data = DataManager::instance;
        const LanguageData* english = data ? data->Table(Language::English) : nullptr;
        const std::string* text = english ? data->textDataType.Find(*english, label) : nullptr;
        return text ? *text : std::string(label);
    };
}

void LanguageController::OnEnable() {
    // A duplicate that failed to register in Awake must not switch the language either.
    if (instance != this || enabledOnce_) return;
    enabledOnce_ = true;
    ChangeLanguage(SavedLanguage());
}

void LanguageController::OnDestroy() {
    if (instance == this) RewardLabels::current = nullptr;
}

void LanguageController::ChangeLanguage(Language newLanguage) {
    Log::Info("Set Language");
    if (!IsTableLanguage(newLanguage)) {
        Log::Warning("Language {} is not one the game speaks; English is used", static_cast<int>(newLanguage));
        newLanguage = Language::English;
    }
    if (SaveManager::instance && SaveManager::instance->saveData) SaveManager::instance->saveData->languageSetting = newLanguage;
    language = newLanguage;
    // Done here rather than in a routine, so the texts change in this frame even while the controller's object is inactive.
    if (DataManager::instance) DataManager::instance->SetCurrentLanguage(newLanguage);
    // Table and font are both switched before the event is raised, so listeners that refresh their
    // text already read the new language.
    FontLibrary::SetLanguage(std::string(LanguageCode(newLanguage)));
    LanguageChange.Invoke();
}

std::string LanguageController::GetStringByLabel(std::string_view label) const {
    DataManager* data = DataManager::instance;
    if (!data) return {};
    const LanguageData* current = data->currentLanguage();
    const std::string* text = current ? data->textDataType.Find(*current, label) : nullptr;
    // A field that exists but is empty counts as missing, so an untranslated label shows English
    // instead of a blank.
    if (text && !text->empty()) return *text;
    if (label.empty()) return {};
    Log::Warning("Missing : {}", label);
    const LanguageData* english = data->Table(Language::English);
    const std::string* fallback = english ? data->textDataType.Find(*english, label) : nullptr;
    return fallback ? *fallback : std::string();
}

Font* LanguageController::FontFor(Language lang) const {
    // The static current language stands in for None or an out-of-range value; the result is null
    // until Awake has filled the list.
    if (!IsTableLanguage(lang)) lang = language;
    const auto i = static_cast<size_t>(lang);
    return i < languageFonts.size() ? languageFonts[i] : nullptr;
}

void AutoSelectLanguage() {
    const std::string locale = Application::systemLanguage();
    const Language chosen = LanguageForLocale(locale);
    Log::Info("System language {} gives {}", locale, LanguageCode(chosen));
    // Going through ChangeLanguage also stores the choice in the save, when one is loaded.
    if (LanguageController::instance) LanguageController::instance->ChangeLanguage(chosen);
}

}  // namespace zk
