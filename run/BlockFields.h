#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/core/JsonReader.h"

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
    BlockFields(const BlockFields&) = delete;
    BlockFields& operator=(const BlockFields&) = delete;

    /// A number outside its range is refused like one of the wrong type.
    void Float(std::string_view key, float& out, float min, float max);
    void Int(std::string_view key, int& out, int min, int max);
    void Bool(std::string_view key, bool& out);
    /// A curve is an array of keys, each [time, value] (tangents made smooth) or [time, value, in, out],
    /// or an object {"keys": [...], "wrap": "Clamp" | "Loop" | "PingPong"}; every number within ±MAX_CURVE_NUMBER.
    void Curve(std::string_view key, AnimationCurve& out);
    /// True when every field read well and no unknown key is left.
    bool Finish();

    static constexpr float MAX_CURVE_NUMBER = 10000.0f;
    static bool ParseCurve(const nlohmann::json& value, AnimationCurve& out, std::string& error);

private:
    const nlohmann::json* Take(std::string_view key);
    void Fail(std::string text);
    /// Takes the first line the reader recorded since `count` as the entry's error.
    void FailOnNewLines(size_t count);

    const nlohmann::json& entry_;
    std::string& error_;
    std::vector<std::string> lines_;
    const JsonReader reader_{"", lines_};
    std::vector<std::string> read_;
    bool failed_ = false;
};

}  // namespace zk
