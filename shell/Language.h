#pragma once
#include "economy/Language.h"

#include <string>
#include <string_view>

namespace zk {

/// How many tables the game holds: one per language from `English` to `Spanish`.
inline constexpr int LANGUAGE_COUNT = 7;

/// True for `English` … `Spanish`; `None` and numbers outside the enumeration are not tables.
constexpr bool IsTableLanguage(Language language) {
    const int i = static_cast<int>(language);
    return i >= 0 && i < LANGUAGE_COUNT;
}

/// The locale code the fonts are chosen by ("en", "zh_CN", "zh_TW", "fr", …); "en" for `None`.
std::string_view LanguageCode(Language language);

/// The game's language for a system locale such as "fr", "de_AT", "zh_TW" or "zh-Hans-CN": French, German,
/// Italian, Spanish, simplified and traditional Chinese are recognised, anything else (Chinese without a script
/// or region included) is English.
Language LanguageForLocale(std::string_view locale);

}  // namespace zk
