/*
 * Turns the JSON text of the scene's tuning file into a RunSceneValues, checking numbers against
 * ranges on the way. Load fetches the text and hands it to Parse, which walks the document and
 * passes colours and poses to the helpers. Problems are gathered in the caller's error list and
 * reading goes on, so one pass can report several slips. Success means that list did not grow;
 * after a failure the output may be only partly filled.
 */
#include "run/RunSceneValues.h"

#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace zk {

namespace {

using nlohmann::json;
constexpr auto REQUIRED = JsonReader::Presence::Required;
// The sane ranges of the scene's numbers: far outside them a value can only be a slip of the pen.
constexpr float MAX_DISTANCE = 1000.0f;
constexpr float MAX_DEGREES = 3600.0f;
// Also the lower limit for tile sizes, which keeps radii and tiles above zero.
constexpr float MIN_RADIUS = 0.01f;

// The type is tested first because get_ref throws on a value that is not a string. The length of 7
// turns away trailing text such as "#ff8000ff", which sscanf alone would let pass. "#ff8000" gives
// 255, 128, 0; on failure `out` stays as it was.
bool ColorOf(const JsonReader& read, const json& value, Color& out) {
    unsigned r = 0, g = 0, b = 0;
    if (!value.is_string() || value.get_ref<const std::string&>().size() != 7 ||
        std::sscanf(value.get_ref<const std::string&>().c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) {
        read.Fail("", "a colour \"#rrggbb\"", &value);
        return false;
    }
    out = Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    return true;
}

// Appends to `out` without clearing it, so callers pass a fresh list. A bad colour is reported and
// left out while the rest are still checked.
void Colors(const JsonReader& read, const json& palette, const char* key, std::vector<Color>& out) {
    const json* list = read.Array(palette, key, REQUIRED);
    if (!list) return;
    if (list->size() < 3) return read.Fail(key, "a list of three colours", list);
    for (size_t i = 0; i < list->size(); ++i) {
        Color c;
        if (ColorOf(read.In(key).At(i), (*list)[i], c)) out.push_back(c);
    }
}

void Pose(const JsonReader& read, const json& value, CameraPose& out) {
    if (!value.is_object()) return read.Fail("", "a pose {\"position\", \"rotation\", \"fieldOfView\"}", &value);
    read.Read(value, "position", out.position, -MAX_DISTANCE, MAX_DISTANCE, REQUIRED);
    read.Read(value, "rotation", out.eulerAngles, -360.0f, 360.0f, REQUIRED);
    // Stops short of 180 degrees, where a perspective view has no finite width.
    read.Read(value, "fieldOfView", out.fieldOfView, 1.0f, 179.0f, REQUIRED);
}

void Poses(const JsonReader& read, const json& doc, const char* key, std::vector<CameraPose>& out) {
    const json* list = read.Array(doc, key, REQUIRED);
    if (!list) return;
    // Reported without returning, so `out` is still emptied below.
    if (list->empty()) read.Fail(key, "a list of at least one pose", list);
    out.clear();
    for (size_t i = 0; i < list->size(); ++i) {
        // The slot is added before it is read, so a bad pose keeps its place and later ones keep
        // the file's indices.
        out.emplace_back();
        Pose(read.In(key).At(i), (*list)[i], out.back());
    }
}

}  // namespace

bool RunSceneValues::Load(const std::string& path, RunSceneValues& out, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    bool parsed = false;
    ReadContentFile(
        path, errors, [&](std::string_view text) { parsed = Parse(path, text, out, errors); }, 1u << 20);
    // `parsed` stays false if the callback never runs; the count also catches problems noted
    // outside Parse.
    return parsed && errors.size() == before;
}

bool RunSceneValues::Parse(const std::string& file, std::string_view text, RunSceneValues& out, std::vector<std::string>& errors) {
    // Only errors added from here on count: a list that arrives with 2 entries and still has 2
    // gives true.
    const size_t before = errors.size();
    const JsonReader read(file, errors);
    const auto root = read.ParseObject(text);
    if (!root) return false;
    const json& doc = *root;
    read.Read(doc, "xBound", out.xBound, 0.1f, MAX_DISTANCE, REQUIRED);
    read.Read(doc, "continueNumberLimit", out.continueNumberLimit, 0, 100, REQUIRED);
    read.Read(doc, "maxBank", out.maxBank, 0.0f, MAX_DEGREES);
    read.Read(doc, "bankAxis", out.bankAxis, -MAX_DISTANCE, MAX_DISTANCE);
    if (const json* hero = read.Object(doc, "hero", REQUIRED)) {
        const JsonReader in = read.In("hero");
        in.Read(*hero, "radius", out.heroRadius, MIN_RADIUS, MAX_DISTANCE, REQUIRED);
        in.Read(*hero, "triggerRadius", out.triggerRadius, MIN_RADIUS, MAX_DISTANCE, REQUIRED);
        in.Read(*hero, "magnetRadius", out.magnetRadius, MIN_RADIUS, MAX_DISTANCE, REQUIRED);
    }
    read.Read(doc, "cameraMovementRange", out.cameraMovementRange, 0.0f, MAX_DISTANCE);
    // Starts from the present distances and is written back only when the read succeeds, so the
    // fog otherwise keeps its values.
    Vec2 fog(out.gameFog.fogStartDistance, out.gameFog.fogEndDistance);
    if (read.Read(doc, "gameFog", fog, 0.0f, 100.0f * MAX_DISTANCE)) out.gameFog = FogValues{fog.x, fog.y};
    // Looked up by hand so that a value of the wrong type reaches Pose and gets its message, while
    // a missing one is reported here.
    if (const auto it = doc.find("startPose"); it != doc.end())
        Pose(read.In("startPose"), *it, out.startPose);
    else
        read.Fail("startPose", "a pose", nullptr);
    if (const json* backdrop = read.Object(doc, "backdrop")) {
        const JsonReader in = read.In("backdrop");
        RunBackdrop& b = out.backdrop;
        in.Read(*backdrop, "glowOpacity", b.glowOpacity, 0.0f, 1.0f);
        in.Read(*backdrop, "glowTileSize", b.glowTileSize, MIN_RADIUS, MAX_DISTANCE);
        in.Read(*backdrop, "wallDistance", b.wallDistance, 0.0f, MAX_DISTANCE);
        in.Read(*backdrop, "wallTileSize", b.wallTileSize, MIN_RADIUS, MAX_DISTANCE);
        in.Read(*backdrop, "wallShare", b.wallShare, 0.0f, 1.0f);
        in.Read(*backdrop, "wallTilesAhead", b.wallTilesAhead, 0, 100);
        in.Read(*backdrop, "wallTilesPrepared", b.wallTilesPrepared, 0, 1000);
    }
    Poses(read, doc, "runningPoses", out.runningPoses);
    Poses(read, doc, "boostPoses", out.boostPoses);
    // Emptied first, so reading into a used object does not add to its old palettes.
    out.palettes.clear();
    if (const json* list = read.Array(doc, "palettes", REQUIRED)) {
        if (list->empty()) read.Fail("palettes", "a list of at least one palette", list);
        for (size_t i = 0; i < list->size(); ++i) {
            const JsonReader in = read.In("palettes").At(i);
            const json& p = (*list)[i];
            if (!p.is_object()) {
                in.Fail("", "a palette {\"obstacleColors\", \"backgroundColors\"}", &p);
                // Skipping shifts later palettes down one index, but the reported error already
                // makes Parse return false.
                continue;
            }
            ColorPalette palette;
            Colors(in, p, "obstacleColors", palette.obstacleColors);
            Colors(in, p, "backgroundColors", palette.backgroundColors);
            out.palettes.push_back(std::move(palette));
        }
    }
    return errors.size() == before;
}

}  // namespace zk
