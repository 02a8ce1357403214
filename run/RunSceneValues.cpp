/*
 * Turns a JSON file into run settings and collects problems instead of stopping at the first. An
 * unreadable file or a broken document ends the load at once; after that, a small reader checks
 * one field at a time, writes accepted values straight into the result and appends failures to the
 * caller's error list. Values are stored as they are read, so a failed load can leave the result
 * partly changed.
 */
#include "run/RunSceneValues.h"

#include "platform/core/FileUtil.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace zk {

namespace {

using nlohmann::json;

// Holds the caller's error list by reference, so that list must outlive the reader.
class Reader {
public:
    Reader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

    void Fail(const std::string& field, const std::string& reason) { errors_.push_back(fmt::format("{}: {}: {}", file_, field, reason)); }

    // A missing optional key keeps the value already in `out`, but a present key of the wrong type
    // is an error even when optional.
    void Float(const json& doc, const char* key, float& out, bool required = true) {
        auto it = doc.find(key);
        if (it == doc.end()) {
            if (required) Fail(key, "missing");
            return;
        }
        if (!it->is_number()) return Fail(key, "must be a number");
        out = it->get<float>();
    }
    void Int(const json& doc, const char* key, int& out) {
        auto it = doc.find(key);
        if (it == doc.end()) return Fail(key, "missing");
        // A number written as 3.0 is refused here, because the parser stores it as floating point.
        if (!it->is_number_integer()) return Fail(key, "must be an integer");
        out = it->get<int>();
    }
    bool Vec(const json& value, const std::string& field, Vec3& out) {
        // All three elements are checked before `out` is touched, so a bad vector never leaves it
        // half written.
        if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() || !value[2].is_number()) {
            Fail(field, "must be an array of three numbers");
            return false;
        }
        out = Vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
        return true;
    }
    void Pose(const json& value, const std::string& field, CameraPose& out) {
        if (!value.is_object()) return Fail(field, "must be an object");
        auto p = value.find("position");
        auto r = value.find("rotation");
        auto f = value.find("fieldOfView");
        if (p == value.end() || r == value.end() || f == value.end())
            return Fail(field, "needs \"position\", \"rotation\" and \"fieldOfView\"");
        // The results are ignored on purpose: a bad position does not hide a bad rotation or field
        // of view in the same pose.
        Vec(*p, field + ".position", out.position);
        Vec(*r, field + ".rotation", out.eulerAngles);
        // Both limits are excluded, so 1 and 179 themselves fail.
        if (!f->is_number() || f->get<float>() <= 1.0f || f->get<float>() >= 179.0f)
            return Fail(field + ".fieldOfView", "must be a number between 1 and 179");
        out.fieldOfView = f->get<float>();
    }
    void Poses(const json& doc, const char* key, size_t minimum, std::vector<CameraPose>& out) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) return Fail(key, "must be an array of poses");
        // Too few poses is reported without returning, so the poses that are there still get
        // checked.
        if (it->size() < minimum) Fail(key, fmt::format("needs at least {} poses", minimum));
        out.clear();
        for (size_t i = 0; i < it->size(); ++i) {
            // The pose is added before it is read, which keeps list positions equal to the file's
            // indexes; one that fails stays in the list with whatever was not read left at its
            // defaults.
            out.emplace_back();
            Pose((*it)[i], fmt::format("{}[{}]", key, i), out.back());
        }
    }
    bool ColorOf(const json& value, const std::string& field, Color& out) {
        unsigned r = 0, g = 0, b = 0;
        // The length test is needed because sscanf ignores trailing text. "#ff8000" has 7
        // characters and gives 255, 128, 0.
        if (!value.is_string() || value.get<std::string>().size() != 7 ||
            std::sscanf(value.get<std::string>().c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) {
            Fail(field, "must be a colour \"#rrggbb\"");
            return false;
        }
        out = Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
        return true;
    }
    void Colors(const json& value, const std::string& field, std::vector<Color>& out) {
        // Three is the minimum; longer arrays are accepted in full.
        if (!value.is_array() || value.size() < 3) return Fail(field, "must be an array of three colours");
        for (size_t i = 0; i < value.size(); ++i) {
            Color c;
            // A bad colour is left out, so later ones move down a place, while its error still
            // names the index in the file.
            if (ColorOf(value[i], fmt::format("{}[{}]", field, i), c)) out.push_back(c);
        }
    }

private:
    std::string file_;
    std::vector<std::string>& errors_;
};

}  // namespace

bool RunSceneValues::Load(const std::string& path, RunSceneValues& out, std::vector<std::string>& errors) {
    // Success is judged by growth from this count, so errors the caller had already gathered do
    // not fail this load.
    const size_t before = errors.size();
    auto text = ReadFile(path, 1u << 20);
    if (!text) {
        errors.push_back(path + ": cannot be read");
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested below.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(path + ": not a valid JSON object");
        return false;
    }
    Reader read(path, errors);
    read.Float(doc, "xBound", out.xBound);
    // This also runs after a failed read and then tests the value `out` already had; with the
    // default 2.5, a missing key gives one error, not two.
    if (out.xBound <= 0) read.Fail("xBound", "must be positive");
    read.Int(doc, "continueNumberLimit", out.continueNumberLimit);
    if (out.continueNumberLimit < 0) read.Fail("continueNumberLimit", "must not be negative");
    read.Float(doc, "maxBank", out.maxBank, false);
    if (auto it = doc.find("bankAxis"); it != doc.end()) read.Vec(*it, "bankAxis", out.bankAxis);
    // An absent "hero" and one of the wrong type share the error below; inside it, all three radii
    // are required.
    if (auto it = doc.find("hero"); it != doc.end() && it->is_object()) {
        read.Float(*it, "radius", out.heroRadius);
        read.Float(*it, "triggerRadius", out.triggerRadius);
        read.Float(*it, "magnetRadius", out.magnetRadius);
    } else {
        read.Fail("hero", "must be an object");
    }
    read.Float(doc, "cameraMovementRange", out.cameraMovementRange, false);
    // Fog may be absent and then keeps its earlier range, but a malformed entry is an error.
    if (auto it = doc.find("gameFog"); it != doc.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            read.Fail("gameFog", "must be [start, end]");
        else
            out.gameFog = FogValues{(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    if (auto it = doc.find("startPose"); it != doc.end())
        read.Pose(*it, "startPose", out.startPose);
    else
        read.Fail("startPose", "missing");
    read.Poses(doc, "runningPoses", 1, out.runningPoses);
    read.Poses(doc, "boostPoses", 1, out.boostPoses);
    // Clearing first makes a load replace earlier palettes rather than add to them.
    out.palettes.clear();
    if (auto it = doc.find("palettes"); it != doc.end() && it->is_array() && !it->empty()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json& p = (*it)[i];
            ColorPalette palette;
            if (!p.is_object() || !p.contains("obstacleColors") || !p.contains("backgroundColors")) {
                read.Fail(fmt::format("palettes[{}]", i), "needs \"obstacleColors\" and \"backgroundColors\"");
                // Only a palette lacking one of its lists is skipped; one with bad colours is
                // still added, and its errors make the load return false.
                continue;
            }
            read.Colors(p["obstacleColors"], fmt::format("palettes[{}].obstacleColors", i), palette.obstacleColors);
            read.Colors(p["backgroundColors"], fmt::format("palettes[{}].backgroundColors", i), palette.backgroundColors);
            out.palettes.push_back(std::move(palette));
        }
    } else {
        read.Fail("palettes", "must be a non-empty array");
    }
    return errors.size() == before;
}

}  // namespace zk
