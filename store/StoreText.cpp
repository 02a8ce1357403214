/*
 * Looks up a label, or takes the fallback, and fills in its first "[x]"; a text without one stays
 * unchanged.
 */
#include "store/StoreText.h"

#include "economy/RewardLabels.h"

namespace zk::StoreText {

std::string WithValue(const char* label, const char* fallback, const std::string& value) {
    std::string text = RewardLabels::CurrentOr(label, fallback);
    const size_t at = text.find("[x]");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace zk::StoreText
