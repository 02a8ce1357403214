#pragma once
#include <cstdint>
#include <string_view>

namespace zk {

/// Which prize case a table shows; the number also picks the case's colours.
enum class CaseType : int32_t { Green = 0, Yellow = 1, Red = 2, Multi = 3 };

inline constexpr int CASE_TYPE_COUNT = 4;

inline std::string_view CaseTypeName(CaseType type) {
    switch (type) {
        case CaseType::Green: return "Green";
        case CaseType::Yellow: return "Yellow";
        case CaseType::Red: return "Red";
        case CaseType::Multi: return "Multi";
    }
    return "Unknown";
}

}  // namespace zk
