/*
 * Reads the credit lines and their spacing from JSON and makes sure there is something to show.
 * Load fetches the text and Parse checks it; an unreadable file, text that is not a JSON object or
 * a list with no usable line each end in the short built-in credits. Problems in single entries
 * are gathered and logged together.
 */
#include "credits/CreditsContent.h"

#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

namespace zk {

namespace {

using json = nlohmann::json;

// Numbers outside this range in the credits can only be a slip of the pen.
constexpr float MIN_CREDITS_NUMBER = 0.01f;
constexpr float MAX_CREDITS_NUMBER = 10000.0f;
constexpr size_t MAX_LINE_BYTES = 4096;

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
    std::vector<std::string> errors;
    const JsonReader read(source, errors);
    const auto doc = read.ParseObject(text);
    if (!doc) {
        // Logged here as well, since this early return misses the call at the end.
        LogReadErrors(errors);
        Log::Error("Credits: {} cannot be read; showing the short credits.", source);
        return Fallback();
    }
    CreditsContent content;
    read.Read(*doc, "firstHeight", content.firstHeight, MIN_CREDITS_NUMBER, MAX_CREDITS_NUMBER);
    read.Read(*doc, "spacing", content.spacing, MIN_CREDITS_NUMBER, MAX_CREDITS_NUMBER);
    read.Read(*doc, "endMargin", content.endMargin, MIN_CREDITS_NUMBER, MAX_CREDITS_NUMBER);
    if (const json* lines = read.Array(*doc, "lines", JsonReader::Presence::Required)) {
        for (size_t index = 0; index < lines->size(); ++index) {
            // Naming the index in the reader lets an error point at the entry it came from.
            const JsonReader at = read.In("lines").At(index);
            const json& entry = (*lines)[index];
            Line line;
            if (!at.Read(entry, "text", line.text, MAX_LINE_BYTES, JsonReader::Presence::Required)) continue;
            // An empty string passes the required read, so it needs its own check.
            if (line.text.empty()) {
                at.Fail("text", "a line with text; skipped");
                continue;
            }
            // Optional parts: a failure in one does not keep the line from being added.
            at.Read(entry, "heading", line.heading);
            at.Read(entry, "label", line.label, MAX_LINE_BYTES);
            content.lines.push_back(std::move(line));
        }
    }
    LogReadErrors(errors);
    if (content.lines.empty()) {
        Log::Error("Credits: {} has no lines; showing the short credits.", source);
        // The numbers read from the file are kept: a file with spacing 3 and no lines gives the
        // short credits with spacing 3.
        CreditsContent fallback = Fallback();
        fallback.firstHeight = content.firstHeight;
        fallback.spacing = content.spacing;
        fallback.endMargin = content.endMargin;
        return fallback;
    }
    return content;
}

}  // namespace zk
