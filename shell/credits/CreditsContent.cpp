/*
 * Builds the credits' lines and spacing from a JSON file, and returns something to show even when
 * that file is missing or broken. Load reads the file and passes its text to Parse, which checks
 * each value on its own: a bad number takes its default, a bad line is dropped. Fallback supplies
 * the short built-in credits when the file cannot be read, is not an object or leaves no line.
 */
#include "shell/credits/CreditsContent.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

namespace zk {

namespace {

using json = nlohmann::json;

// Larger numbers than this in the credits can only be a slip of the pen.
constexpr double MAX_CREDITS_NUMBER = 10000.0;

float ReadPositive(const json& doc, const char* key, float fallback, const std::string& source) {
    if (!doc.contains(key)) return fallback;
    // The key is known to exist by now; indexing a const json object with a missing key is
    // undefined.
    const json& value = doc[key];
    // Zero is refused, while exactly 10000 still passes.
    if (!value.is_number() || !(value.get<double>() > 0.0) || value.get<double>() > MAX_CREDITS_NUMBER) {
        Log::Warning("{}: \"{}\" must be a positive number up to {}; using {}.", source, key, MAX_CREDITS_NUMBER, fallback);
        return fallback;
    }
    return value.get<float>();
}

}  // namespace

CreditsContent CreditsContent::Fallback() {
    CreditsContent content;
    content.lines = {{"ZAPKIN", true, "zapkin"}, {"A Quillory game", false, "creditsGame"}, {"Thank you", true, "creditsThanks"}};
    return content;
}

CreditsContent CreditsContent::Load(const std::string& path) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Log::Error("Credits: cannot read {}; showing the short credits.", path);
        return Fallback();
    }
    return Parse(*text, path);
}

CreditsContent CreditsContent::Parse(const std::string& text, const std::string& source) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Credits: {} is not a JSON object; showing the short credits.", source);
        return Fallback();
    }
    CreditsContent content;
    content.firstHeight = ReadPositive(doc, "firstHeight", content.firstHeight, source);
    content.spacing = ReadPositive(doc, "spacing", content.spacing, source);
    content.endMargin = ReadPositive(doc, "endMargin", content.endMargin, source);
    if (doc.contains("lines") && doc["lines"].is_array()) {
        size_t index = 0;
        for (const json& entry : doc["lines"]) {
            if (entry.is_object() && entry.contains("text") && entry["text"].is_string() &&
                !entry["text"].get<std::string>().empty()) {
                Line line;
                line.text = entry["text"].get<std::string>();
                line.heading = entry.contains("heading") && entry["heading"].is_boolean() && entry["heading"].get<bool>();
                if (entry.contains("label") && entry["label"].is_string()) line.label = entry["label"].get<std::string>();
                content.lines.push_back(std::move(line));
            } else {
                Log::Warning("Credits: {}: line {} has no text; skipped.", source, index);
            }
            ++index;
        }
    }
    if (content.lines.empty()) {
        Log::Error("Credits: {} has no lines; showing the short credits.", source);
        CreditsContent fallback = Fallback();
        // Only the lines are replaced; the numbers read from the file still hold.
        fallback.firstHeight = content.firstHeight;
        fallback.spacing = content.spacing;
        fallback.endMargin = content.endMargin;
        return fallback;
    }
    return content;
}

}  // namespace zk
