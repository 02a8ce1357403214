#pragma once
#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace zk {

class Image;
class LanguageText;

/// Reveals and hides a text behind a filling mask, and swaps the text while it is hidden.
class WipeAnimation : public Component {
public:
    static constexpr float animationTime = 0.15f;

    /// Its fill amount reveals the text: 1 shows it whole, 0 hides it.
    Image* maskedImage = nullptr;
    LanguageText* textComponent = nullptr;

    /// Reveals the text over `animationTime`, starting after `delay` seconds.
    void Wipe(float delay);
    /// Hides the text over half of `animationTime`.
    void Unwipe();
    /// Hides the text, shows the label `text` instead, then reveals it after half of `animationTime`.
    void ChangeText(const std::string& text);

private:
    void FillTo(float target, float seconds, float delay, std::function<void()> done);
};

}  // namespace zk
