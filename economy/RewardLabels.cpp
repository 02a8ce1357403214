/*
 * Shortens a display name to initials, starting a word after each space, underscore or hyphen, and
 * stops early at a word that begins with a non-ASCII character.
 */
#include "economy/RewardLabels.h"

#include <cctype>

namespace zk {

std::string RewardLabels::InitialsOf(std::string_view displayName, size_t count) {
    std::string out;
    bool wordStart = true;
    for (size_t i = 0; i < displayName.size() && out.size() < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(displayName[i]);
        if (c == ' ' || c == '_' || c == '-') {
            wordStart = true;
            continue;
        }
        if (wordStart) {
            if (c >= 0x80) {
                // A word in another script: keep its whole first character.
                const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                // The UTF-8 lead byte gave the length. Initials already taken stay in front.
                out += displayName.substr(i, len);
                return out;
            }
            out += static_cast<char>(std::toupper(c));
        }
        wordStart = false;
    }
    return out;
}

}  // namespace zk
