/*
 * Supplies the wheel's spin tuning and each day's prize segments, taken from JSON text laid over a
 * built-in set. Load reads the file and passes its text to Parse, which starts from Defaults and
 * replaces a day only after ReadDay has accepted its segments. Amounts and colours live in
 * parallel lists, so one day and segment index must mean the same segment in both. Problems are
 * gathered in one list and logged, and the caller gets content back either way.
 */
#include "wheel/WheelTypes.h"

#include "customisation/ColorThemes.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

namespace zk {
namespace {

using nlohmann::json;
constexpr auto REQUIRED = JsonReader::Presence::Required;
// A release faster than this many degrees a frame is needed to spin; beyond it no flick could ever spin the wheel.
constexpr float MAX_SPIN_THRESHOLD = 360.0f;
// A friction at 0 or 1 would spin the wheel forever or stop it dead.
constexpr float MIN_FRICTION = 0.001f;
constexpr float MAX_FRICTION = 0.999f;
// The upper end for one segment's amount; ReadDay pairs it with a lower end of 1, so zero and
// negative prizes are turned down.
constexpr int32_t MAX_SEGMENT_AMOUNT = 1'000'000;

/// One day's segments, or false (recorded) when any of them cannot be used.
bool ReadDay(const JsonReader& read, const json& segments, DailyPrizeChunkList& chunks, ColorList& colors) {
    if (!segments.is_array() || segments.size() != WheelContent::SEGMENTS) {
        read.Fail("", fmt::format("a list of {} segments", WheelContent::SEGMENTS), &segments);
        return false;
    }
    for (size_t i = 0; i < segments.size(); ++i) {
        const JsonReader at = read.At(i);
        DailyPrizeChunk chunk;
        Color color;
        // The lookup runs only once the key is known to exist, because a const json object must
        // not be indexed with a missing key. A null pointer here becomes the "color" failure
        // below.
        const json* colorValue = segments[i].is_object() && segments[i].contains("color") ? &segments[i]["color"] : nullptr;
        if (!at.Read(segments[i], "amount", chunk.amount, 1, MAX_SEGMENT_AMOUNT, REQUIRED)) return false;
        if (!colorValue) {
            at.Fail("color", "a colour \"#rrggbb\" or \"#rrggbbaa\"", nullptr);
            return false;
        }
        if (!at.In("color").HexColor(*colorValue, color)) return false;
        // The result is not checked, so this flag, unlike the amount and the colour, cannot reject
        // the day.
        at.Read(segments[i], "universal", chunk.isUniversal);
        // Both lists grow together, after the required values have passed, which keeps their
        // lengths equal. If a later segment fails they hold part of a day, and Parse drops them.
        chunks.dailyPrizeChunks.push_back(chunk);
        colors.colors.push_back(color);
    }
    return true;
}

}  // namespace

WheelContent WheelContent::Defaults() {
    WheelContent content;
    const Color palette[SEGMENTS] = {Color(0.96f, 0.36f, 0.42f, 1), Color(0.99f, 0.72f, 0.25f, 1), Color(0.40f, 0.85f, 0.45f, 1),
                                     Color(0.26f, 0.70f, 0.96f, 1), Color(0.62f, 0.45f, 0.95f, 1), Color(0.98f, 0.52f, 0.80f, 1)};
    for (int day = 0; day < DAYS; ++day) {
        DailyPrizeChunkList chunks;
        ColorList colors;
        for (int i = 0; i < SEGMENTS; ++i) {
            const bool universal = i == SEGMENTS - 1;
            // With six segments, day 0 offers 20, 30, 40, 50 and 60, then 10 for the universal one
            // at the end. Day 2 offers 40 to 80, then 20.
            chunks.dailyPrizeChunks.push_back({universal ? 10 + 5 * day : 20 + 10 * day + 10 * i, universal});
            colors.colors.push_back(palette[i]);
        }
        content.dailyPrizeCoinRewards.push_back(chunks);
        content.dailyPrizeColors.push_back(colors);
    }
    return content;
}

WheelContent WheelContent::Load(const std::string& path) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Log::Warning("Wheel: no content at {}; the built-in prizes are used.", path);
        return Defaults();
    }
    return Parse(*text, path);
}

WheelContent WheelContent::Parse(const std::string& text, const std::string& path) {
    // Starting from the defaults also creates the entry for each day that the loop below
    // overwrites by index.
    WheelContent content = Defaults();
    std::vector<std::string> errors;
    const JsonReader read(path, errors);
    const auto doc = read.ParseObject(text);
    if (!doc) {
        LogReadErrors(errors);
        Log::Error("Wheel: {} cannot be read; the built-in prizes are used.", path);
        return content;
    }
    read.Read(*doc, "spinThreshold", content.spinThreshold, 0.0f, MAX_SPIN_THRESHOLD, REQUIRED);
    read.Read(*doc, "friction", content.friction, MIN_FRICTION, MAX_FRICTION, REQUIRED);
    const json* days = read.Array(*doc, "days", REQUIRED);
    if (days && days->size() != DAYS) read.Fail("days", fmt::format("a list of {} days", DAYS), days);
    // A missing list or a wrong number of days skips the loop, so the built-in days all stay.
    for (size_t day = 0; days && days->size() == DAYS && day < days->size(); ++day) {
        DailyPrizeChunkList chunks;
        ColorList colors;
        // A day that does not read keeps its built-in prizes whole: a wheel half of one day and half of another would mislead.
        if (!ReadDay(read.In("days").At(day), (*days)[day], chunks, colors)) continue;
        content.dailyPrizeCoinRewards[day] = chunks;
        content.dailyPrizeColors[day] = colors;
    }
    LogReadErrors(errors);
    return content;
}

}  // namespace zk
