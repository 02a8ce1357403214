#pragma once
#include "platform/core/FileUtil.h"
#include "platform/core/Math.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// The one reader of the JSON files the game meets. Nothing throws past it: an entry it cannot use is
/// recorded as "file: entry: expected X, found Y" and the caller's value is left as it was, so every
/// field's fallback is simply the value it held before the read. Every number is read with its range,
/// so a tuned value such as 1e308 is refused where it is loaded. Readers made with `In` and `At`
/// name nested entries ("hero.radius", "palettes[2]") and record into the same list.
class JsonReader {
public:
    using json = nlohmann::json;
    enum class Presence { Optional, Required };

    JsonReader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(&errors) {}

    /// The document in `text`, or nothing (recorded with where the text stops making sense).
    std::optional<json> Parse(std::string_view text) const;
    /// Parses `text` and checks that the root is an object (or a list).
    std::optional<json> ParseObject(std::string_view text) const;
    std::optional<json> ParseArray(std::string_view text) const;

    JsonReader In(std::string_view key) const;
    JsonReader At(size_t index) const;

    /// Each Read takes `key` of `object` into `out` when it is there and of the right kind and range,
    /// and answers whether it did. A missing key is recorded only when it is required.
    template <typename T>
    requires(std::integral<T> && !std::same_as<T, bool>) bool Read(const json& object, std::string_view key, T& out, T min, T max,
                                                                   Presence presence = Presence::Optional) const {
        int64_t value = 0;
        if (!ReadInteger(object, key, value, static_cast<int64_t>(min), static_cast<int64_t>(max), presence)) return false;
        out = static_cast<T>(value);
        return true;
    }
    template <std::floating_point T>
    bool Read(const json& object, std::string_view key, T& out, T min, T max, Presence presence = Presence::Optional) const {
        double value = 0;
        if (!ReadNumber(object, key, value, static_cast<double>(min), static_cast<double>(max), NumberRange(min, max), presence))
            return false;
        out = static_cast<T>(value);
        return true;
    }
    bool Read(const json& object, std::string_view key, bool& out, Presence presence = Presence::Optional) const;
    /// A text of at most `maxBytes` bytes.
    bool Read(const json& object, std::string_view key, std::string& out, size_t maxBytes,
              Presence presence = Presence::Optional) const;

    /// A point or direction written [x, y, z] (or [x, y]), each number in range.
    bool Read(const json& object, std::string_view key, Vec3& out, float min, float max, Presence presence = Presence::Optional) const;
    bool Read(const json& object, std::string_view key, Vec2& out, float min, float max, Presence presence = Presence::Optional) const;
    bool Vector(const json& value, Vec3& out, float min, float max) const;
    bool Vector(const json& value, Vec2& out, float min, float max) const;

    /// The value itself (an element of a list, the root) read as a number in range.
    template <std::floating_point T>
    bool Number(const json& value, T& out, T min, T max) const {
        double v = 0;
        if (!NumberValue(value, "", v, static_cast<double>(min), static_cast<double>(max), NumberRange(min, max))) return false;
        out = static_cast<T>(v);
        return true;
    }
    template <typename T>
    requires(std::integral<T> && !std::same_as<T, bool>) bool Integer(const json& value, T& out, T min, T max) const {
        int64_t v = 0;
        if (!IntegerValue(value, "", v, static_cast<int64_t>(min), static_cast<int64_t>(max))) return false;
        out = static_cast<T>(v);
        return true;
    }
    bool Text(const json& value, std::string& out, size_t maxBytes) const;
    /// `value` as a colour "#rrggbb" or "#rrggbbaa" into `out`; anything else is recorded and leaves `out`.
    bool HexColor(const json& value, Color& out) const;

    /// The entry when it is an object (or a list); otherwise nothing, recorded unless it is optional and missing.
    const json* Object(const json& object, std::string_view key, Presence presence = Presence::Optional) const;
    const json* Array(const json& object, std::string_view key, Presence presence = Presence::Optional) const;
    /// Records that `value` is not `expected` (when `value` is null, that the entry is missing).
    void Fail(std::string_view key, std::string_view expected, const json* value) const;
    /// Records a free-form reason about the entry.
    void Fail(std::string_view key, std::string_view reason) const;

    /// "file: entry" of `key` under this reader (just the entry for a reader made without a file name, whose
    /// caller names the file itself).
    std::string Where(std::string_view key) const;
    const std::string& file() const { return file_; }
    /// True when nothing has been recorded in the list since `count` lines.
    bool CleanSince(size_t count) const { return errors_->size() == count; }
    size_t errorCount() const { return errors_->size(); }

    /// How `value` reads in a message: the text "yes", 1e+308, true, an object, a list, nothing.
    static std::string Describe(const json* value);

private:
    JsonReader(std::string file, std::string entry, std::vector<std::string>* errors)
        : file_(std::move(file)), entry_(std::move(entry)), errors_(errors) {}
    const json* Find(const json& object, std::string_view key, std::string_view expected, Presence presence) const;
    bool ReadInteger(const json& object, std::string_view key, int64_t& out, int64_t min, int64_t max, Presence presence) const;
    /// "a number from 0.05 to 30", with the bounds written in their own type's shortest form.
    template <std::floating_point T>
    static std::string NumberRange(T min, T max) {
        return fmt::format("a number from {} to {}", min, max);
    }
    bool ReadNumber(const json& object, std::string_view key, double& out, double min, double max, std::string_view expected,
                    Presence presence) const;
    bool IntegerValue(const json& value, std::string_view key, int64_t& out, int64_t min, int64_t max) const;
    bool NumberValue(const json& value, std::string_view key, double& out, double min, double max, std::string_view expected) const;
    bool Floats(const json& value, std::string_view key, float* out, size_t count, float min, float max) const;

    std::string file_;
    std::string entry_;
    std::vector<std::string>* errors_;
};

/// Moves a player's file that did not read aside to a free name ("prefs.json.bad", then ".bad.2", ...),
/// so the game may write a clean one in its place and nothing the player had is lost. Answers the name
/// it was kept as, or nothing when it could not be moved (logged).
std::optional<std::string> KeepDamagedFile(const std::string& path);

/// The one way a content file reaches its parser: the text of `path` (at most `maxBytes`) is handed to `parse`, or,
/// when it cannot be read, "path: cannot be read" (then "; " and `fallback` when given) is recorded and `parse` is
/// not called. Answers whether the file was read.
template <std::invocable<std::string_view> Parse>
bool ReadContentFile(const std::string& path, std::vector<std::string>& errors, Parse&& parse, size_t maxBytes = 64u << 20,
                     std::string_view fallback = {}) {
    const std::optional<std::string> text = ReadFile(path, maxBytes);
    if (!text) {
        errors.push_back(fallback.empty() ? path + ": cannot be read" : fmt::format("{}: cannot be read; {}", path, fallback));
        return false;
    }
    std::invoke(std::forward<Parse>(parse), std::string_view(*text));
    return true;
}

/// Logs each recorded line as a warning.
void LogReadErrors(const std::vector<std::string>& errors);

}  // namespace zk
