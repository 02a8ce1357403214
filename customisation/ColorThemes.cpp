/*
 * Turns the text of a themes file into palettes, battery colours and rarity colours. `Load` passes
 * the file's text to `Parse`, which empties the result and runs three section readers over one
 * JSON document, gathering problems in the shared `errors` list. The palettes alone decide the
 * return value, so battery and rarity colours can be filled in even when it is false.
 */
#include "customisation/ColorThemes.h"

#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace zk {

using json = nlohmann::json;

namespace {

// The position of a name is its index in `rarityColors`, so the order must follow the tier values:
// "Epic" fills entry 3.
constexpr std::array<const char*, RARITY_TIER_COUNT> TIER_NAMES{"Free", "Common", "Rare", "Epic", "Legendary", "Premium"};
// Obstacle and background lists are read by index 0, 1 and 2.
constexpr size_t PALETTE_COLOR_COUNT = 3;

// Takes a palette whole or not at all: a missing or short list, or one unreadable colour, drops
// it, and later palettes move up an index.
void ReadPalettes(const JsonReader& read, const json& doc, ColorThemes& out) {
    const json* list = read.Array(doc, "palettes", JsonReader::Presence::Required);
    for (size_t i = 0; list && i < list->size(); ++i) {
        const JsonReader at = read.In("palettes").At(i);
        const json& p = (*list)[i];
        ColorPalette palette;
        bool usable = true;
        for (const auto& [key, colors] :
             {std::pair{"obstacleColors", &palette.obstacleColors}, {"backgroundColors", &palette.backgroundColors}}) {
            const json* entries = at.Array(p, key, JsonReader::Presence::Required);
            if (entries && entries->size() < PALETTE_COLOR_COUNT)
                at.Fail(key, fmt::format("a list of at least {} colours", PALETTE_COLOR_COUNT), entries);
            usable = usable && entries && entries->size() >= PALETTE_COLOR_COUNT;
            // `usable` implies that `entries` is not null, so testing it first keeps a missing
            // list from being dereferenced; it also ends the loop at the first bad colour.
            for (size_t c = 0; usable && c < entries->size(); ++c) {
                Color color;
                usable = at.In(key).At(c).HexColor((*entries)[c], color);
                colors->push_back(color);
            }
            if (!usable) break;
        }
        if (usable) out.palettes.push_back(std::move(palette));
    }
    if (list && out.palettes.empty()) read.Fail("palettes", "no usable palette");
}

void ReadBattery(const JsonReader& read, const json& doc, ColorThemes& out) {
    const json* battery = read.Object(doc, "battery");
    if (!battery) return;
    const std::array<std::pair<const char*, std::optional<Color>*>, 3> states{
        {{"green", &out.positiveBattery}, {"yellow", &out.neutralBattery}, {"red", &out.negativeBattery}}};
    // A name that is absent or a colour that does not parse leaves its optional empty.
    for (const auto& [name, target] : states)
        if (const auto c = battery->find(name); c != battery->end())
            if (Color color; read.In("battery").In(name).HexColor(*c, color)) *target = color;
}

void ReadRarity(const JsonReader& read, const json& doc, ColorThemes& out) {
    const json* rarity = read.Object(doc, "rarity");
    if (!rarity) return;
    const JsonReader in = read.In("rarity");
    for (const auto& [key, value] : rarity->items()) {
        const auto* const tier = std::find(TIER_NAMES.begin(), TIER_NAMES.end(), key);
        if (tier == TIER_NAMES.end()) {
            in.Fail(key, fmt::format("unknown tier \"{}\"; left out", key));
            continue;
        }
        if (Color color; in.In(key).HexColor(value, color)) out.rarityColors[static_cast<size_t>(tier - TIER_NAMES.begin())] = color;
    }
}

}  // namespace

bool ColorThemes::Parse(const std::string& file, std::string_view text, ColorThemes& out, std::vector<std::string>& errors) {
    out = ColorThemes{};
    const JsonReader read(file, errors);
    const auto doc = read.ParseObject(text);
    if (!doc) return false;
    ReadPalettes(read, *doc, out);
    ReadBattery(read, *doc, out);
    ReadRarity(read, *doc, out);
    return !out.palettes.empty();
}

bool ColorThemes::Load(const std::string& path, ColorThemes& out, std::vector<std::string>& errors) {
    bool parsed = false;
    // `parsed` stays false when reading fails before the callback, and the result is emptied here
    // because `Parse` may not have run to do it.
    if (!ReadContentFile(path, errors, [&](std::string_view text) { parsed = Parse(path, text, out, errors); })) out = ColorThemes{};
    return parsed;
}

}  // namespace zk
