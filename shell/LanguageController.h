#pragma once
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "shell/Language.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Font;

/// Switches the language, announces the switch and resolves labels for texts that other code assembles.
/// Created with the first scenes and kept for the whole app run.
class LanguageController : public Singleton<LanguageController> {
public:
    /// The language in use.
    static inline Language language = Language::English;
    /// Raised after every language change, in the frame of the change.
    static inline Event<> LanguageChange;

    std::vector<Language> availableLanguages{Language::English, Language::ChineseSimplified, Language::ChineseTraditional,
                                             Language::French,  Language::Italian,           Language::German,
                                             Language::Spanish};

    // Labels of texts that other operations assemble (keys of LanguageData).
    std::string continueLabel = "Continue";
    std::string equipLabel = "equip";
    std::string levelLabel = "level";
    std::string levelUpLabel = "levelUp";
    std::string failedLabel = "failed";
    std::string greenLabel = "green";
    std::string yellowLabel = "yellow";
    std::string redLabel = "red";
    std::string universalLabel = "universal";
    std::string greenCurrencyLabel = "coinRewardHigh";
    std::string yellowCurrencyLabel = "coinRewardMed";
    std::string redCurrencyLabel = "coinRewardLow";
    std::string universalCurrencyLabel = "coinRewardUni";
    std::string gentlemanLabel = "gentleman";
    std::string itemRentalLabel = "itemRental";
    std::string itemRentalDescription = "itemRentalDescription";
    std::string highScoreLabel = "highScore";
    std::string checkOutMyScoreLabel = "shareDescription";
    std::string dayLabel = "days";
    /// Labels of the reward tiers, indexed by tier (Free … Premium).
    std::vector<std::string> rarityLabels{"free", "common", "rare", "epic", "legendary", "premium"};
    /// The font of each language, indexed by `Language`.
    std::vector<Font*> languageFonts;

    /// Called once at creation: the single-instance rule, then each language's font is chosen.
    void Awake() override;
    /// The first time: the saved language is applied, so every text is filled before anything shows.
    void OnEnable() override;
    /// Labels read after the controller is gone fall back to the caller's text.
    void OnDestroy() override;

    /// Switches to `language` (English when it names no table), stores it in the save and raises `LanguageChange`.
    void ChangeLanguage(Language newLanguage);
    /// The label's text in the current language; when it has none, "Missing : <label>" is logged and the English
    /// text (possibly empty) is returned. A label that names no field is missing everywhere.
    std::string GetStringByLabel(std::string_view label) const;
    /// The font of a language (the current one for `None`).
    Font* FontFor(Language lang) const;

private:
    bool enabledOnce_ = false;
};

/// Picks the language of the system's locale (the first launch only) and switches to it.
void AutoSelectLanguage();

}  // namespace zk
