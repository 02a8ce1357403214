/*
 * Reads the tutorial's JSON over the defaults in TutorialValues, so an entry that is missing or
 * out of range leaves its default standing. Faults are gathered in one list and logged at the end,
 * which lets a bad entry pass without stopping the ones after it. The two lists are replaced whole
 * or not at all.
 */
#include "tutorial/TutorialValues.h"

#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace zk {

namespace {

/// Bounds on the authored numbers: anything outside them is a typing slip, not a tuning.
constexpr float MAX_SCORE = 10000.0f;
constexpr float MAX_SCALE = 20.0f;
constexpr float MAX_CANVAS_UNITS = 4000.0f;
constexpr float MAX_WORLD_UNITS = 100.0f;
constexpr float MAX_SECONDS = 60.0f;
constexpr size_t MAX_LABEL_BYTES = 128;
constexpr size_t MAX_SAFE_SPOTS = 64;

// Fills a local list and moves it out at the end. With 0, 6, 20000 the third score is over
// MAX_SCORE, so the caller keeps all of its default spots, not a mix.
void ReadSafeSpots(const JsonReader& read, const nlohmann::json& document, std::vector<float>& out) {
    const nlohmann::json* list = read.Array(document, "safeSpots");
    if (!list) return;
    if (list->empty() || list->size() > MAX_SAFE_SPOTS)
        return read.Fail("safeSpots", fmt::format("from 1 to {} scores", MAX_SAFE_SPOTS));
    std::vector<float> spots(list->size());
    const JsonReader in = read.In("safeSpots");
    for (size_t i = 0; i < list->size(); ++i)
        if (!in.At(i).Number((*list)[i], spots[i], 0.0f, MAX_SCORE)) return;
    // Equal neighbours pass: 0, 6, 6 is accepted, while 6, 0 is refused.
    if (!std::is_sorted(spots.begin(), spots.end())) return read.Fail("safeSpots", "scores in ascending order");
    out = std::move(spots);
}

void ReadLabels(const JsonReader& read, const nlohmann::json& document, std::vector<std::string>& out) {
    const nlohmann::json* list = read.Array(document, "instructionLabels");
    if (!list) return;
    // The needed count comes from the defaults already in the list, six of them, so it must arrive
    // filled. Cards are found by index, and a shorter list would shift or lose some.
    if (list->size() != out.size()) return read.Fail("instructionLabels", fmt::format("a list of {} labels", out.size()));
    std::vector<std::string> labels(list->size());
    const JsonReader in = read.In("instructionLabels");
    for (size_t i = 0; i < list->size(); ++i)
        if (!in.At(i).Text((*list)[i], labels[i], MAX_LABEL_BYTES)) return;
    out = std::move(labels);
}

}  // namespace

TutorialValues TutorialValues::Load(const std::string& path) {
    TutorialValues values;
    std::vector<std::string> errors;
    const JsonReader read(path, errors);
    std::optional<JsonReader::json> document;
    // If the file cannot be read or parsed, document stays empty and the defaults are returned
    // whole.
    ReadContentFile(
        path, errors, [&](std::string_view text) { document = read.ParseObject(text); }, 1u << 16);
    if (document) {
        ReadSafeSpots(read, *document, values.safeSpots);
        ReadLabels(read, *document, values.instructionLabels);
        read.Read(*document, "batteryLargeScale", values.batteryLargeScale, 0.0f, MAX_SCALE);
        read.Read(*document, "batteryLargeAnchoredPosition", values.batteryLargeAnchoredPosition, -MAX_CANVAS_UNITS, MAX_CANVAS_UNITS);
        read.Read(*document, "batteryCoinsOffset", values.batteryCoinsOffset, -MAX_WORLD_UNITS, MAX_WORLD_UNITS);
        read.Read(*document, "batteryCoinsScale", values.batteryCoinsScale, 0.0f, MAX_SCALE);
        read.Read(*document, "dragHandOffset", values.dragHandOffset, -MAX_WORLD_UNITS, MAX_WORLD_UNITS);
        read.Read(*document, "dragHandSize", values.dragHandSize, 0.0f, MAX_SCALE);
        read.Read(*document, "dragSwayX", values.dragSwayX, -MAX_WORLD_UNITS, MAX_WORLD_UNITS);
        // The lower bound is above zero so that the sway has a real duration.
        read.Read(*document, "dragSwaySeconds", values.dragSwaySeconds, 0.01f, MAX_SECONDS);
    }
    if (!errors.empty()) {
        LogReadErrors(errors);
        Log::Warning("{}: {} entries did not read; the tutorial keeps their defaults.", path, errors.size());
    }
    return values;
}

}  // namespace zk
