#pragma once
#include "platform/core/Math.h"

#include <string>
#include <string_view>

namespace zk {

class Text;

/// Texts of the select screens: localised where the language tables are loaded, English defaults otherwise.
namespace ScreenText {

/// Keeps `text` on `label` in the current language when the tables are loaded; the English default stays otherwise.
void Localise(Text* text, const std::string& label);
/// A rich-text colour tag around `body`: "<color=#RRGGBBAA>" + body + "</color>", hex digits upper case.
std::string ColorTag(const Color& c, const std::string& body);

}  // namespace ScreenText

}  // namespace zk
