#pragma once
#include "platform/core/AnimationCurve.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// Reads the fields of one sheet entry onto a block, remembering the first error; `Finish` also
/// rejects keys nobody read, so a misspelt field in a sheet is reported instead of silently ignored.
class BlockFields {
public:
    BlockFields(const nlohmann::json& entry, std::string& error);

    void Float(std::string_view key, float& out);
    void Int(std::string_view key, int& out);
    void Bool(std::string_view key, bool& out);
    /// A curve is an array of keys, each [time, value] (tangents made smooth) or [time, value, in, out],
    /// or an object {"keys": [...], "wrap": "Clamp" | "Loop" | "PingPong"}.
    void Curve(std::string_view key, AnimationCurve& out);
    /// True when every field read well and no unknown key is left.
    bool Finish();

    static bool ParseCurve(const nlohmann::json& value, AnimationCurve& out, std::string& error);

private:
    const nlohmann::json* Take(std::string_view key);
    void Fail(std::string text);

    const nlohmann::json& entry_;
    std::string& error_;
    std::vector<std::string> read_;
    bool failed_ = false;
};

}  // namespace zk
