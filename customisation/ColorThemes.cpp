/*
 * Turns the JSON text of a themes file into a ColorThemes value. Load fetches the text and hands
 * it to Parse, which runs one reader each for palettes, battery and rarity. The readers share one
 * error list and carry on past damaged entries. Only palettes are required: without a usable one
 * the result is false, even if the other sections were read.
 */
#include "customisation/ColorThemes.h"

#include "platform/core/FileUtil.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace zk {

using json = nlohmann::json;

namespace {

// A name's position is its tier value and its index in `rarityColors`, so the order must follow
// the tiers from 0 to 5.
constexpr std::array<const char*, RARITY_TIER_COUNT> TIER_NAMES{"Free", "Common", "Rare", "Epic", "Legendary", "Premium"};
// Obstacle and background lists are read by index 0, 1 and 2.
constexpr size_t PALETTE_COLOR_COUNT = 3;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A value that is not a string and a string that is not a colour both end in the same error.
std::optional<Color> ReadColor(const json& value, const std::string& field, std::vector<std::string>& errors) {
    if (value.is_string())
        if (auto c = ParseHexColor(value.get<std::string>())) return c;
    errors.push_back(fmt::format("{}: must be a colour \"#rrggbb\" or \"#rrggbbaa\"", field));
    return std::nullopt;
}

// One bad colour rejects the list, and `out` may then hold the colours before it, so callers must
// discard it on false. Colours beyond the third are checked and kept as well.
bool ReadColorList(const json& value, const std::string& field, std::vector<Color>& out, std::vector<std::string>& errors) {
    if (!value.is_array() || value.size() < PALETTE_COLOR_COUNT) {
        errors.push_back(fmt::format("{}: must be a list of at least {} colours", field, PALETTE_COLOR_COUNT));
        return false;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        auto c = ReadColor(value[i], fmt::format("{}[{}]", field, i), errors);
        if (!c) return false;
        out.push_back(*c);
    }
    return true;
}

void ReadPalettes(const json& doc, ColorThemes& out, std::vector<std::string>& errors) {
    const auto it = doc.find("palettes");
    if (it == doc.end() || !it->is_array()) {
        errors.push_back("palettes: must be a list");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const json& p = (*it)[i];
        const std::string field = fmt::format("palettes[{}]", i);
        // Both keys must be known to exist before the `p[...]` reads below, because indexing a
        // const JSON object with a missing key is undefined.
        if (!p.is_object() || !p.contains("obstacleColors") || !p.contains("backgroundColors")) {
            errors.push_back(field + ": needs \"obstacleColors\" and \"backgroundColors\"");
            continue;
        }
        // Built locally, so a half-read palette is dropped by `continue`. Later palettes then move
        // up: if the file's first is damaged, its second gets index 0.
        ColorPalette palette;
        if (!ReadColorList(p["obstacleColors"], field + ".obstacleColors", palette.obstacleColors, errors)) continue;
        if (!ReadColorList(p["backgroundColors"], field + ".backgroundColors", palette.backgroundColors, errors)) continue;
        out.palettes.push_back(std::move(palette));
    }
    if (out.palettes.empty()) errors.push_back("palettes: no usable palette");
}

void ReadBattery(const json& doc, ColorThemes& out, std::vector<std::string>& errors) {
    const auto it = doc.find("battery");
    if (it == doc.end()) return;
    if (!it->is_object()) {
        errors.push_back("battery: must be an object with \"green\", \"yellow\" and \"red\"");
        return;
    }
    const std::array<std::pair<const char*, std::optional<Color>*>, 3> states{
        {{"green", &out.positiveBattery}, {"yellow", &out.neutralBattery}, {"red", &out.negativeBattery}}};
    // A missing state is no error and stays empty. A malformed one also stays empty, but is
    // reported.
    for (const auto& [name, target] : states)
        if (auto c = it->find(name); c != it->end()) *target = ReadColor(*c, fmt::format("battery.{}", name), errors);
}

void ReadRarity(const json& doc, ColorThemes& out, std::vector<std::string>& errors) {
    const auto it = doc.find("rarity");
    if (it == doc.end()) return;
    if (!it->is_object()) {
        errors.push_back("rarity: must be an object keyed by tier name");
        return;
    }
    for (const auto& [key, value] : it->items()) {
        const auto tier = std::find(TIER_NAMES.begin(), TIER_NAMES.end(), key);
        if (tier == TIER_NAMES.end()) {
            errors.push_back(fmt::format("rarity: unknown tier \"{}\"", key));
            continue;
        }
        out.rarityColors[static_cast<size_t>(tier - TIER_NAMES.begin())] = ReadColor(value, "rarity." + key, errors);
    }
}

}  // namespace

std::optional<Color> ParseHexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::array<uint8_t, 4> bytes{0, 0, 0, 255};
    // Each pass reads two digits: three passes for 7 characters, four for 9. Without the fourth,
    // alpha stays 255, so "#ff8000" gives 255, 128, 0, 255.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool ColorThemes::Parse(const std::string& text, ColorThemes& out, std::vector<std::string>& errors) {
    // `out` is reset, so nothing from an earlier read survives; `errors` is only appended to.
    out = ColorThemes{};
    // The `false` turns exceptions off: broken JSON comes back as a discarded value, tested next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back("not a valid JSON object");
        return false;
    }
    ReadPalettes(doc, out, errors);
    ReadBattery(doc, out, errors);
    ReadRarity(doc, out, errors);
    return !out.palettes.empty();
}

bool ColorThemes::Load(const std::string& path, ColorThemes& out, std::vector<std::string>& errors) {
    const auto text = ReadFile(path);
    if (!text) {
        out = ColorThemes{};
        errors.push_back("cannot be read");
        return false;
    }
    return Parse(*text, out, errors);
}

}  // namespace zk
