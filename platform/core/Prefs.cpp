/*
 * Keeps preferences as one JSON object in memory, filled from a file by Open and written back
 * whole by Save. Setters and deletes touch only memory and mark the store dirty, so a change
 * reaches the disk at the next Save, SaveIfDirty or Close. The calls share one store without a
 * lock, and before Open they work on an empty one with no path.
 */
#include "platform/core/Prefs.h"

#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <vector>

namespace zk {
namespace {

struct Store {
    std::string path;
    nlohmann::json values = nlohmann::json::object();
    bool dirty = false;
};
Store store;

}  // namespace

void Prefs::Open(const std::string& path) {
    store = Store{};
    std::error_code ec;
    const auto kind = std::filesystem::status(path, ec).type();
    if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular) {
        Log::Error("The preferences file {} is not a regular file; it is left as it is, and preferences are kept for this run only.",
                   path);
        return;
    }
    // Set only past the check above: an empty path is what makes Save write nothing.
    store.path = path;
    auto text = ReadFile(path, 4u << 20);
    if (!text) return;
    std::vector<std::string> errors;
    const bool readSome = Read(*text, errors);
    if (errors.empty()) return;
    LogReadErrors(errors);
    // The values that read are written back at the end of the frame, over a file kept aside first.
    const auto kept = KeepDamagedFile(path);
    // Loading marks nothing for writing unless the damaged file was moved aside first.
    if (!kept) return;
    Log::Error("The preferences file {} is damaged; it is kept as {} and {}.", path, *kept,
               readSome ? "the values that read are kept" : "the preferences start empty");
    store.dirty = true;
}

// Replaces the stored values and answers true once the root is an object, even when single entries
// were refused; those show only in `errors`.
bool Prefs::Read(std::string_view text, std::vector<std::string>& errors) {
    store.values = nlohmann::json::object();
    const JsonReader read("prefs.json", errors);
    const auto root = read.ParseObject(text);
    if (!root) return false;
    for (const auto& [key, value] : root->items()) {
        // Only what the setters write is kept: whole numbers as ints, other numbers as floats, and texts.
        int asInt = 0;
        float asFloat = 0;
        std::string asText;
        const JsonReader in = read.In(key);
        if (value.is_number_integer()) {
            // 3000000000 is past the int range, so it is recorded as an error and its key stays
            // absent.
            if (in.Integer(value, asInt, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) store.values[key] = asInt;
        } else if (value.is_number()) {
            if (in.Number(value, asFloat, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()))
                store.values[key] = static_cast<double>(asFloat);
        } else if (value.is_string()) {
            store.values[key] = value;
        } else {
            in.Fail("", "a number or a text", &value);
        }
    }
    return true;
}

void Prefs::Close() {
    // Saving comes first, as the reset below drops both the values and the path.
    SaveIfDirty();
    store = Store{};
}

// The stored kind must match: a key set with SetFloat gives the default here, with no conversion.
int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto it = store.values.find(key);
    return it != store.values.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto it = store.values.find(key);
    return it != store.values.end() && it->is_number_float() ? it->get<float>() : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = store.values.find(key);
    return it != store.values.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
    store.values[key] = value;
    store.dirty = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
    store.values[key] = static_cast<double>(value);
    store.dirty = true;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    store.values[key] = value;
    store.dirty = true;
}

bool Prefs::HasKey(const std::string& key) { return store.values.contains(key); }

// Removing an absent key leaves the mark alone, and |= keeps one left by an earlier change.
void Prefs::DeleteKey(const std::string& key) { store.dirty |= store.values.erase(key) > 0; }

void Prefs::DeleteAll() {
    store.values = nlohmann::json::object();
    store.dirty = true;
}

void Prefs::Save() {
    // Cleared even without a path, so SaveIfDirty does not come back here until the next change.
    store.dirty = false;
    if (store.path.empty()) return;
    WriteFileAtomic(store.path, store.values.dump(2));
}

void Prefs::SaveIfDirty() {
    if (store.dirty) Save();
}

}  // namespace zk
