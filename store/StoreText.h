#pragma once
#include <string>

/// Texts the store's screens share.
namespace zk::StoreText {

/// The label's text with "[x]" replaced by `value`.
std::string WithValue(const char* label, const char* fallback, const std::string& value);

}  // namespace zk::StoreText
