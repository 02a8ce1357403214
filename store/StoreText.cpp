/*
 * Looks up the store's texts by label, with a built-in wording to fall back on, and fills a number
 * into them.
 */
#include "store/StoreText.h"

#include "shell/LanguageController.h"

namespace zk::StoreText {

std::string Label(const char* label, const char* fallback) {
    if (!LanguageController::instance) return fallback;
    std::string text = LanguageController::instance->GetStringByLabel(label);
    return text.empty() ? std::string(fallback) : text;
}

std::string WithValue(const char* label, const char* fallback, const std::string& value) {
    std::string text = Label(label, fallback);
    // "Save [x]%" with "25" becomes "Save 25%". Just the first mark is replaced, and a text
    // without one is returned unchanged.
    const size_t at = text.find("[x]");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace zk::StoreText
