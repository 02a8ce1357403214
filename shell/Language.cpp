/*
 * Converts between languages and locale codes. LanguageForLocale splits a locale into lower-case
 * parts, matches the first as the language and, for Chinese, searches the rest for the written
 * form. Whatever it does not recognise becomes English.
 */
#include "shell/Language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace zk {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

/// Splits "zh-Hant_TW.UTF-8@euro" into its lower-case parts "zh", "hant", "tw".
std::vector<std::string> LocaleParts(std::string_view locale) {
    const size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= locale.size()) {
        const size_t next = locale.find_first_of("-_", start);
        const size_t stop = next == std::string_view::npos ? locale.size() : next;
        // Empty parts are dropped, so "zh__TW" gives "zh" and "tw".
        if (stop > start) parts.push_back(Lower(locale.substr(start, stop - start)));
        if (next == std::string_view::npos) break;
        start = next + 1;
    }
    return parts;
}
}  // namespace

std::string_view LanguageCode(Language language) {
    // The order must follow the numbers of `Language`, which index this array.
    static constexpr std::array<std::string_view, LANGUAGE_COUNT> CODES{"en", "zh_CN", "zh_TW", "fr", "it", "de", "es"};
    return IsTableLanguage(language) ? CODES[static_cast<size_t>(language)] : CODES[0];
}

Language LanguageForLocale(std::string_view locale) {
    const std::vector<std::string> parts = LocaleParts(locale);
    if (parts.empty()) return Language::English;
    const std::string& lang = parts[0];
    if (lang == "fr") return Language::French;
    if (lang == "de") return Language::German;
    if (lang == "it") return Language::Italian;
    if (lang == "es") return Language::Spanish;
    if (lang != "zh") return Language::English;
    // A script decides when given; otherwise the region names the written form.
    for (size_t i = 1; i < parts.size(); ++i) {
        // The first match wins: "zh-Hans-HK" is Simplified because "hans" comes before "hk", while
        // "zh-HK" is Traditional.
        const std::string& p = parts[i];
        if (p == "hans" || p == "cn" || p == "sg" || p == "my") return Language::ChineseSimplified;
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return Language::ChineseTraditional;
    }
    return Language::English;
}

}  // namespace zk
