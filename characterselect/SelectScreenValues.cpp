/*
 * Turns the screen's JSON text into settings laid over built-in defaults, so the caller gets a
 * usable set even when the file is missing or damaged. Load reads the text and passes it to Parse,
 * which walks the sections through one JsonReader that gathers problems in the caller's error
 * list. A pose or the carousel is read into a copy and taken over when nothing in it failed, while
 * themes are judged entry by entry.
 */
#include "characterselect/SelectScreenValues.h"

#include "customisation/ColorThemes.h"
#include "economy/RewardTypes.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"

#include <nlohmann/json.hpp>

namespace zk {

namespace {

using nlohmann::json;
// The screen's stage is a few units across; a pose or distance beyond this can only be a slip of the pen.
constexpr float MAX_STAGE_DISTANCE = 1000.0f;
// Also the least tile and stream size of the backdrop; a stream tile size of zero would mean a
// division by zero in the texture scale.
constexpr float MIN_PLATFORM_DISTANCE = 0.01f;
constexpr size_t MAX_LABEL_BYTES = 256;

/// Takes the whole pose or none of it, so a camera never gets a position without its turn.
void ReadPose(const JsonReader& read, const json& root, const char* key, ScreenPose& pose) {
    const json* object = read.Object(root, key);
    if (!object) return;
    // The error count tells whether both parts passed: a good position beside a rotation of 5000
    // degrees leaves the old pose whole.
    const size_t before = read.errorCount();
    ScreenPose candidate = pose;
    read.In(key).Read(*object, "position", candidate.position, -MAX_STAGE_DISTANCE, MAX_STAGE_DISTANCE);
    read.In(key).Read(*object, "rotation", candidate.rotation, -MAX_STAGE_DISTANCE, MAX_STAGE_DISTANCE);
    if (read.CleanSince(before)) pose = candidate;
}

void ReadTheme(const JsonReader& read, const json& entry, std::vector<ThemeSelect>& themes) {
    std::string name;
    if (!read.Read(entry, "theme", name, MAX_LABEL_BYTES, JsonReader::Presence::Required)) return;
    const std::optional<RewardTheme> parsed = ParseRewardTheme(name);
    // Indexing the const entry is valid here because the read above has found the key.
    if (!parsed) return read.Fail("theme", "a known theme", &entry["theme"]);
    ThemeSelect theme;
    theme.theme = *parsed;
    read.Read(entry, "label", theme.themeLabel, MAX_LABEL_BYTES);
    // Colours are optional and do not decide whether the entry is kept: a theme without them goes
    // in with the defaults of ThemeSelect.
    for (const auto& [key, color] : {std::pair{"selected", &theme.selected}, {"unselected", &theme.unselected}})
        if (const auto value = entry.find(key); value != entry.end()) read.In(key).HexColor(*value, *color);
    // File order becomes button order, and the button with index 0 starts switched on. A skipped
    // entry moves the later ones up by one.
    themes.push_back(theme);
}

}  // namespace

SelectScreenValues SelectScreenValues::Load(const std::string& path, std::vector<std::string>& errors) {
    SelectScreenValues values;
    // When the callback is not run, the defaults are what the caller gets.
    ReadContentFile(path, errors, [&](std::string_view text) { values = Parse(path, text, errors); });
    return values;
}

SelectScreenValues SelectScreenValues::Parse(const std::string& file, std::string_view text, std::vector<std::string>& errors) {
    SelectScreenValues values;
    const JsonReader read(file, errors);
    const auto root = read.ParseObject(text);
    if (!root) return values;
    if (const json* themes = read.Array(*root, "themes"))
        for (size_t i = 0; i < themes->size(); ++i) ReadTheme(read.In("themes").At(i), (*themes)[i], values.themes);
    ReadPose(read, *root, "zoomedOutCam", values.zoomedOutCam);
    ReadPose(read, *root, "zoomedInCam", values.zoomedInCam);
    if (const json* backdrop = read.Object(*root, "backdrop")) {
        const JsonReader in = read.In("backdrop");
        const size_t before = errors.size();
        Backdrop candidate = values.backdrop;
        in.Read(*backdrop, "gridCentre", candidate.gridCentre, -MAX_STAGE_DISTANCE, MAX_STAGE_DISTANCE);
        in.Read(*backdrop, "gridTileSize", candidate.gridTileSize, MIN_PLATFORM_DISTANCE, MAX_STAGE_DISTANCE);
        in.Read(*backdrop, "gridCellsPerTile", candidate.gridCellsPerTile, 1, 64);
        in.Read(*backdrop, "gridTilesX", candidate.gridTilesX, 0, 64);
        in.Read(*backdrop, "gridTilesY", candidate.gridTilesY, 0, 64);
        in.Read(*backdrop, "streamDistance", candidate.streamDistance, -MAX_STAGE_DISTANCE, MAX_STAGE_DISTANCE);
        in.Read(*backdrop, "streamSize", candidate.streamSize, MIN_PLATFORM_DISTANCE, MAX_STAGE_DISTANCE);
        in.Read(*backdrop, "streamTileSize", candidate.streamTileSize, MIN_PLATFORM_DISTANCE, MAX_STAGE_DISTANCE);
        if (read.CleanSince(before)) values.backdrop = candidate;
    }
    if (const json* carousel = read.Object(*root, "carousel")) {
        const JsonReader in = read.In("carousel");
        // As with a pose, one failure discards both: a platformDistance of 0 is under the 0.01
        // minimum, so a valid selectedPlatformPosition beside it is dropped too.
        const size_t before = read.errorCount();
        Carousel candidate = values.carousel;
        in.Read(*carousel, "selectedPlatformPosition", candidate.selectedPlatformPosition, -MAX_STAGE_DISTANCE, MAX_STAGE_DISTANCE);
        in.Read(*carousel, "platformDistance", candidate.platformDistance, MIN_PLATFORM_DISTANCE, MAX_STAGE_DISTANCE);
        if (read.CleanSince(before)) values.carousel = candidate;
    }
    return values;
}

}  // namespace zk
