#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zk {

/// How labels become texts for the libraries below the shell (reward names, the ad network's and the share tab's
/// captions). The language controller sets both and clears `current` when it goes; without it a label stands for itself.
struct RewardLabels {
    /// The current language's text for a label (empty when it has none).
    static inline std::function<std::string(std::string_view)> current;
    /// The first language's (English) text for a label.
    static inline std::function<std::string(std::string_view)> english;

    /// The one lookup with a fallback: the current language's text for a label, or `fallback` while no language is
    /// loaded or it has none.
    static std::string CurrentOr(std::string_view label, std::string_view fallback) {
        std::string text = current ? current(label) : std::string();
        return text.empty() ? std::string(fallback) : text;
    }
    /// Up to `count` initials of a name for a tile too small for the name ("Flying Carpet": "FC"); a name in another
    /// script keeps its first character.
    static std::string InitialsOf(std::string_view displayName, size_t count = 2);
};

}  // namespace zk
