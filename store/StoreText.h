#pragma once
#include <string>

/// Texts the store's screens share.
namespace zk::StoreText {

/// The current language's text of a label, or `fallback` when there are no language tables or no text.
std::string Label(const char* label, const char* fallback);
/// The label's text with "[x]" replaced by `value`.
std::string WithValue(const char* label, const char* fallback, const std::string& value);

}  // namespace zk::StoreText
