#pragma once
#include <string>

namespace zk {

/// Texts the store's screens share.
namespace StoreText {

/// The label's text with "[x]" replaced by `value`.
std::string WithValue(const char* label, const char* fallback, const std::string& value);

}  // namespace StoreText

}  // namespace zk
