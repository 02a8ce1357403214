/*
 * Turns the text of a JSON file into select screen values, beginning from the struct's defaults
 * and overwriting what the text gives correctly. Load reads the file and hands its text to Parse,
 * which goes through the theme list, the two camera poses and the carousel in turn. Problems never
 * stop the caller: they are gathered as messages in `errors`, and what was wrong keeps its default
 * or is left out. A caller that needs to know whether the file was good must therefore look at
 * `errors`, not at the result.
 */
#include "customisation/screens/SelectScreenValues.h"

#include "customisation/ColorThemes.h"
#include "economy/RewardTypes.h"
#include "platform/core/FileUtil.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace zk {

namespace {

// The screen's stage is a few units across; a pose or distance beyond this can only be a slip of the pen.
constexpr double MAX_STAGE_DISTANCE = 1000.0;

// Writes `out` only once all three numbers have passed, so a failed read leaves the caller's
// vector whole.
bool ReadVec3(const nlohmann::json& node, Vec3& out) {
    if (!node.is_array() || node.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!node[i].is_number() || !(std::abs(node[i].get<double>()) <= MAX_STAGE_DISTANCE)) return false;
    out = Vec3(node[0].get<float>(), node[1].get<float>(), node[2].get<float>());
    return true;
}

void ReadPose(const nlohmann::json& root, const char* key, ScreenPose& pose, std::vector<std::string>& errors) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_object()) {
        errors.push_back(std::string(key) + ": not an object");
        return;
    }
    // Position and rotation are read into a copy and taken over together, so one bad vector
    // rejects both. A key that is absent keeps the value the pose came with, as does `scale`,
    // which is not read here.
    ScreenPose read = pose;
    bool ok = true;
    if (it->contains("position")) ok &= ReadVec3((*it)["position"], read.position);
    if (it->contains("rotation")) ok &= ReadVec3((*it)["rotation"], read.rotation);
    if (ok)
        pose = read;
    else
        errors.push_back(fmt::format("{}: position and rotation are three numbers from {} to {}", key, -MAX_STAGE_DISTANCE,
                                     MAX_STAGE_DISTANCE));
}

}  // namespace

SelectScreenValues SelectScreenValues::Load(const std::string& path, std::vector<std::string>& errors) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        errors.push_back(path + ": cannot be read");
        return {};
    }
    // Parse knows nothing of the file, so its messages are collected apart and given the path
    // here, as in "select/screen.json: zoomedInCam: not an object".
    std::vector<std::string> inner;
    SelectScreenValues values = Parse(*text, inner);
    for (const std::string& e : inner) errors.push_back(path + ": " + e);
    return values;
}

SelectScreenValues SelectScreenValues::Parse(const std::string& text, std::vector<std::string>& errors) {
    SelectScreenValues values;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so ends in the same error as a list or a bare number would.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) {
        errors.push_back("not a JSON object");
        return values;
    }
    if (const auto themes = root.find("themes"); themes != root.end()) {
        if (!themes->is_array()) errors.push_back("themes: not a list");
        // The loop tests is_array again because a JSON object also has a size; without the test a
        // wrongly typed "themes" would be indexed by number.
        for (size_t i = 0; themes->is_array() && i < themes->size(); ++i) {
            const nlohmann::json& entry = (*themes)[i];
            const std::string where = "themes[" + std::to_string(i) + "]";
            // An entry that is no object, lacks "theme" or names an unknown one ends up as nullopt
            // here, and is dropped as a whole below.
            const auto themeName = entry.is_object() && entry.contains("theme") && entry["theme"].is_string()
                                       ? ParseRewardTheme(entry["theme"].get<std::string>())
                                       : std::nullopt;
            if (!themeName) {
                errors.push_back(where + ": no known theme");
                continue;
            }
            ThemeSelect theme;
            theme.theme = *themeName;
            if (entry.contains("label") && entry["label"].is_string()) theme.themeLabel = entry["label"].get<std::string>();
            // A bad colour costs only itself: it is reported, the theme keeps its default for that
            // state and is still added to the list.
            for (const char* key : {"selected", "unselected"}) {
                if (!entry.contains(key)) continue;
                const auto color = entry[key].is_string() ? ParseHexColor(entry[key].get<std::string>()) : std::nullopt;
                if (!color) {
                    errors.push_back(where + "." + key + ": not a colour");
                    continue;
                }
                (std::string_view(key) == "selected" ? theme.selected : theme.unselected) = *color;
            }
            values.themes.push_back(theme);
        }
    }
    ReadPose(root, "zoomedOutCam", values.zoomedOutCam, errors);
    ReadPose(root, "zoomedInCam", values.zoomedInCam, errors);
    if (const auto carousel = root.find("carousel"); carousel != root.end()) {
        Vec3 position = values.carousel.selectedPlatformPosition;
        // A carousel that is no object passes this test but fails the next, so it gives one error
        // and no lookup is made inside it.
        const bool positionOk = !carousel->is_object() || !carousel->contains("selectedPlatformPosition") ||
                                ReadVec3((*carousel)["selectedPlatformPosition"], position);
        const bool distanceOk = carousel->is_object() && (!carousel->contains("platformDistance") ||
                                ((*carousel)["platformDistance"].is_number() && (*carousel)["platformDistance"].get<double>() > 0.0 &&
                                 (*carousel)["platformDistance"].get<double>() <= MAX_STAGE_DISTANCE));
        // Position and distance are applied together or not at all: a platformDistance of 0 also
        // discards a correct position.
        if (positionOk && distanceOk) {
            values.carousel.selectedPlatformPosition = position;
            if (carousel->contains("platformDistance")) values.carousel.platformDistance = (*carousel)["platformDistance"].get<float>();
        } else {
            errors.push_back(fmt::format("carousel: selectedPlatformPosition is three numbers from {0} to {1}, platformDistance a "
                                         "positive number up to {1}",
                                         -MAX_STAGE_DISTANCE, MAX_STAGE_DISTANCE));
        }
    }
    return values;
}

}  // namespace zk
