/*
 * Reads typed values out of JSON and gathers a readable message for each problem instead of
 * throwing. Parse and its two variants turn text into a tree; the reading methods then look up a
 * key through Find, check type and range, and write the result only when everything fits, so a
 * default already in the output survives a false return. In and At make readers for nested entries
 * that share the same error list, and Where builds the path that their messages start with.
 * KeepDamagedFile moves an unusable file aside.
 */
#include "platform/core/JsonReader.h"

#include "platform/core/FileUtil.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace zk {

namespace {
// Longer texts are described by their size alone, which keeps a message short whatever the file
// holds.
constexpr size_t QUOTED_TEXT_BYTES = 40;
// Enough kept copies for any real history of damage, yet a file damaged at every start cannot fill the disk.
constexpr int MAX_KEPT_COPIES = 20;

// Joins "items[2]" and "size" into "items[2].size"; an empty side adds no dot.
std::string Joined(std::string_view entry, std::string_view key) {
    if (entry.empty()) return std::string(key);
    if (key.empty()) return std::string(entry);
    return fmt::format("{}.{}", entry, key);
}
}  // namespace

// A null pointer and a JSON null both read as "nothing", so Fail can pass null for a missing key.
std::string JsonReader::Describe(const json* value) {
    if (!value || value->is_null()) return "nothing";
    switch (value->type()) {
        case json::value_t::string: {
            const auto& text = value->get_ref<const std::string&>();
            if (text.size() <= QUOTED_TEXT_BYTES) return fmt::format("the text \"{}\"", text);
            return fmt::format("a text of {} bytes", text.size());
        }
        case json::value_t::boolean: return value->get<bool>() ? "true" : "false";
        case json::value_t::number_integer: return fmt::format("{}", value->get<int64_t>());
        case json::value_t::number_unsigned: return fmt::format("{}", value->get<uint64_t>());
        case json::value_t::number_float: return fmt::format("{}", value->get<double>());
        case json::value_t::object: return "an object";
        case json::value_t::array: return "a list";
        default: return "nothing";
    }
}

std::optional<JsonReader::json> JsonReader::Parse(std::string_view text) const {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // The library's message starts with its own tag, "[json.exception.parse_error.101] ".
        std::string_view why = e.what();
        // Cuts the tag only when the message starts with '[' and a "] " follows, so a message of
        // another shape is kept whole.
        if (const auto close = why.find("] "); why.starts_with('[') && close != std::string_view::npos) why.remove_prefix(close + 2);
        errors_->push_back(fmt::format("{}: expected JSON, found a damaged text ({})", file_, why));
    } catch (const std::exception& e) {
        errors_->push_back(fmt::format("{}: expected JSON, found a text that cannot be read ({})", file_, e.what()));
    }
    return std::nullopt;
}

std::optional<JsonReader::json> JsonReader::ParseObject(std::string_view text) const {
    auto root = Parse(text);
    // An empty root means Parse has already reported the failure; a second message here would only
    // repeat it.
    if (root && !root->is_object()) {
        errors_->push_back(fmt::format("{}: expected an object at the top, found {}", file_, Describe(&*root)));
        return std::nullopt;
    }
    return root;
}

std::optional<JsonReader::json> JsonReader::ParseArray(std::string_view text) const {
    auto root = Parse(text);
    if (root && !root->is_array()) {
        errors_->push_back(fmt::format("{}: expected a list at the top, found {}", file_, Describe(&*root)));
        return std::nullopt;
    }
    return root;
}

// Descends one level for messages only; the caller still passes the matching JSON value itself.
// In("items"), At(2) and In("size") together give "items[2].size".
JsonReader JsonReader::In(std::string_view key) const { return JsonReader(file_, Joined(entry_, key), errors_); }

JsonReader JsonReader::At(size_t index) const { return JsonReader(file_, fmt::format("{}[{}]", entry_, index), errors_); }

// Gives "file: entry.key", leaving out the parts that are empty. An empty key names the current
// entry itself, which is how checks on a bare value report.
std::string JsonReader::Where(std::string_view key) const {
    std::string entry = Joined(entry_, key);
    if (file_.empty()) return entry;
    return entry.empty() ? file_ : fmt::format("{}: {}", file_, entry);
}

void JsonReader::Fail(std::string_view key, std::string_view expected, const json* value) const {
    errors_->push_back(fmt::format("{}: expected {}, found {}", Where(key), expected, Describe(value)));
}

void JsonReader::Fail(std::string_view key, std::string_view reason) const {
    errors_->push_back(fmt::format("{}: {}", Where(key), reason));
}

// Returns a pointer into the caller's tree, valid only while that tree lives unchanged. A missing
// key is an error only when required, but a parent that is not an object is always reported. A key
// holding an explicit null counts as present, so it goes on to the caller's type check and fails
// there.
const JsonReader::json* JsonReader::Find(const json& object, std::string_view key, std::string_view expected,
                                         Presence presence) const {
    if (!object.is_object()) {
        Fail("", "an object", &object);
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        if (presence == Presence::Required) Fail(key, expected, nullptr);
        return nullptr;
    }
    return &*it;
}

bool JsonReader::IntegerValue(const json& value, std::string_view key, int64_t& out, int64_t min, int64_t max) const {
    // The library keeps large positive numbers as unsigned, and reading one as int64_t would wrap:
    // 18446744073709551615 would become -1 and could pass a range that includes -1. The unsigned
    // test therefore comes before the signed reads. A number written as 2.0 is stored as a float
    // and is refused.
    const bool inRange = value.is_number_integer() &&
                         !(value.is_number_unsigned() &&
                           value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) &&
                         value.get<int64_t>() >= min && value.get<int64_t>() <= max;
    if (!inRange) {
        Fail(key, fmt::format("a whole number from {} to {}", min, max), &value);
        return false;
    }
    out = value.get<int64_t>();
    return true;
}

bool JsonReader::NumberValue(const json& value, std::string_view key, double& out, double min, double max,
                             std::string_view expected) const {
    // A value that is not a number becomes NaN, which fails every comparison. The negated range
    // test below thus rejects wrong types and out-of-range numbers in one step; writing it as v <
    // min || v > max would let NaN through.
    const double v = value.is_number() ? value.get<double>() : std::numeric_limits<double>::quiet_NaN();
    if (!(v >= min && v <= max)) {
        Fail(key, expected, &value);
        return false;
    }
    out = v;
    return true;
}

// False means either an absent optional key, with no message, or a rejected value, with one. The
// expected text is built up front so that a missing required key also reports the allowed range.
bool JsonReader::ReadInteger(const json& object, std::string_view key, int64_t& out, int64_t min, int64_t max,
                             Presence presence) const {
    const json* value = Find(object, key, fmt::format("a whole number from {} to {}", min, max), presence);
    return value && IntegerValue(*value, key, out, min, max);
}

bool JsonReader::ReadNumber(const json& object, std::string_view key, double& out, double min, double max, std::string_view expected,
                            Presence presence) const {
    const json* value = Find(object, key, expected, presence);
    return value && NumberValue(*value, key, out, min, max, expected);
}

// Checks the element count and every element before writing, so out is never half filled. The
// caller must provide room for count floats; the message tells only three elements from two.
bool JsonReader::Floats(const json& value, std::string_view key, float* out, size_t count, float min, float max) const {
    const bool fits = value.is_array() && value.size() == count && std::all_of(value.begin(), value.end(), [&](const json& v) {
                          return v.is_number() && v.get<double>() >= min && v.get<double>() <= max;
                      });
    if (!fits) {
        Fail(key, fmt::format("{} of numbers from {} to {}", count == 3 ? "[x, y, z]" : "[x, y]", min, max), &value);
        return false;
    }
    // Narrowing to float comes after the range check, which compares the values as doubles.
    for (size_t i = 0; i < count; ++i) out[i] = value[i].get<float>();
    return true;
}

bool JsonReader::Read(const json& object, std::string_view key, Vec3& out, float min, float max, Presence presence) const {
    const json* value = Find(object, key, "[x, y, z]", presence);
    float f[3];
    if (!value || !Floats(*value, key, f, 3, min, max)) return false;
    out = Vec3(f[0], f[1], f[2]);
    return true;
}

bool JsonReader::Read(const json& object, std::string_view key, Vec2& out, float min, float max, Presence presence) const {
    const json* value = Find(object, key, "[x, y]", presence);
    float f[2];
    if (!value || !Floats(*value, key, f, 2, min, max)) return false;
    out = Vec2(f[0], f[1]);
    return true;
}

// Takes the value itself rather than a parent and key, as for an element of a list; errors then
// name the reader's own entry, so At should be applied first to get the index into the message.
bool JsonReader::Vector(const json& value, Vec3& out, float min, float max) const {
    float f[3];
    if (!Floats(value, "", f, 3, min, max)) return false;
    out = Vec3(f[0], f[1], f[2]);
    return true;
}

bool JsonReader::Vector(const json& value, Vec2& out, float min, float max) const {
    float f[2];
    if (!Floats(value, "", f, 2, min, max)) return false;
    out = Vec2(f[0], f[1]);
    return true;
}

bool JsonReader::Read(const json& object, std::string_view key, bool& out, Presence presence) const {
    const json* value = Find(object, key, "true or false", presence);
    if (!value) return false;
    // Only true and false pass; 0, 1 and the text "true" are refused rather than converted.
    if (!value->is_boolean()) {
        Fail(key, "true or false", value);
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool JsonReader::Read(const json& object, std::string_view key, std::string& out, size_t maxBytes, Presence presence) const {
    const json* value = Find(object, key, "a text", presence);
    if (!value) return false;
    // The type test must come first, because get_ref throws when the value is not a string. The
    // limit counts bytes, so a text with accented letters reaches it with fewer characters.
    if (!value->is_string() || value->get_ref<const std::string&>().size() > maxBytes) {
        Fail(key, fmt::format("a text of at most {} bytes", maxBytes), value);
        return false;
    }
    out = value->get<std::string>();
    return true;
}

bool JsonReader::Text(const json& value, std::string& out, size_t maxBytes) const {
    if (!value.is_string() || value.get_ref<const std::string&>().size() > maxBytes) {
        Fail("", fmt::format("a text of at most {} bytes", maxBytes), &value);
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// Hands back the nested object without copying it, so the result must not outlive the tree it came
// from. Null covers both an absent key and a wrong type; only an absent optional key leaves no
// message.
const JsonReader::json* JsonReader::Object(const json& object, std::string_view key, Presence presence) const {
    const json* value = Find(object, key, "an object", presence);
    if (value && !value->is_object()) {
        Fail(key, "an object", value);
        return nullptr;
    }
    return value;
}

const JsonReader::json* JsonReader::Array(const json& object, std::string_view key, Presence presence) const {
    const json* value = Find(object, key, "a list", presence);
    if (value && !value->is_array()) {
        Fail(key, "a list", value);
        return nullptr;
    }
    return value;
}

// Returns the new path on success and nothing when the file stays where it was. The file is
// renamed, not copied, so afterwards the original path is free for a new one.
std::optional<std::string> KeepDamagedFile(const std::string& path) {
    if (GameFilesFrozen()) return std::nullopt;
    std::error_code ec;
    // Only a file the game wrote is moved: a pipe or a device standing there is the player's, not damage.
    const auto type = std::filesystem::symlink_status(path, ec).type();
    // The link itself is examined, not its target, so a symbolic link is left in place too. A
    // missing file passes this test and is reported by the failed rename instead.
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
        Log::Warning("{} is not a regular file; it is left as it is", path);
        return std::nullopt;
    }
    std::string kept;
    for (int copy = 1; copy <= MAX_KEPT_COPIES; ++copy) {
        // For "save.json" the names run "save.json.bad", "save.json.bad.2" and on to
        // "save.json.bad.20". The first free one ends the search; a name whose check fails is
        // passed over.
        kept = copy == 1 ? path + ".bad" : fmt::format("{}.bad.{}", path, copy);
        if (!std::filesystem::exists(kept, ec) && !ec) break;
    }
    // With every name taken the last copy is replaced: the older ones still hold what came before.
    std::filesystem::rename(path, kept, ec);
    if (ec) {
        Log::Error("The damaged file {} could not be kept as {}: {}", path, kept, ec.message());
        return std::nullopt;
    }
    return kept;
}

bool JsonReader::HexColor(const json& value, Color& out) const {
    // The type check guards get_ref, and both a value that is not a string and a text that does
    // not parse end as an empty optional, so one message serves both.
    const std::optional<Color> color = value.is_string() ? ParseHexColor(value.get_ref<const std::string&>()) : std::nullopt;
    if (!color) {
        Fail("", "a colour \"#rrggbb\" or \"#rrggbbaa\"", &value);
        return false;
    }
    out = *color;
    return true;
}

void LogReadErrors(const std::vector<std::string>& errors) {
    for (const auto& line : errors) Log::Warning(line);
}

}  // namespace zk
