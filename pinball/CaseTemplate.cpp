/*
 * Turns the JSON text of the case templates into looks and prize ids. Load reads the file and
 * hands it to Parse, which takes each list through ParseList and each entry through ParseEntry.
 * Bad entries drop out on the way up, and Parse then puts the built-in list in place of one that
 * can no longer be used. The result therefore always has three easy cases and at least one hard
 * one, which PinballCaseManager counts on when it indexes them.
 */
#include "pinball/CaseTemplate.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace zk {

namespace {

// One for each of the green, yellow and red cases.
constexpr size_t EASY_CASE_COUNT = 3;

// Reads the digits as one 24-bit number and splits it into bytes: "#FF8000" gives red 1, green
// 128/255 (about 0.5) and blue 0. The length test allows exactly six digits, so the value cannot
// overflow. Alpha is always 1.
std::optional<Color> ParseColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
        value = value * 16 + digit;
    }
    return Color{((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f, 1.0f};
}

// Decoration and cost may be left out and then keep their defaults, but one that is present and
// malformed drops the whole entry.
std::optional<CaseTemplate> ParseEntry(const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object()) {
        Log::Warning("{}: a case is not an object; skipped", where);
        return std::nullopt;
    }
    CaseTemplate look;
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
        Log::Warning("{}: a case without a name; skipped", where);
        return std::nullopt;
    }
    look.name = name->get<std::string>();
    if (const auto decoration = entry.find("decoration"); decoration != entry.end()) {
        const std::optional<Color> color = decoration->is_string() ? ParseColor(decoration->get<std::string>()) : std::nullopt;
        if (!color) {
            Log::Warning("{}: case \"{}\" has a decoration that is not \"#rrggbb\"; skipped", where, look.name);
            return std::nullopt;
        }
        look.decoration = *color;
    }
    // Read for both lists, though the case manager uses it for the hard ones alone; easy cases get
    // their price from EasyCaseCost.
    if (const auto cost = entry.find("cost"); cost != entry.end()) {
        bool valid = cost->is_array() && cost->size() == 4;
        // The type is tested before the value is read, and the loop stops at the first bad amount.
        // The upper limit keeps each amount within the 32 bits it is stored in.
        for (size_t i = 0; valid && i < 4; ++i) valid = (*cost)[i].is_number_integer() && (*cost)[i].get<int64_t>() >= 0 &&
                                                       (*cost)[i].get<int64_t>() <= 1'000'000;
        if (!valid) {
            Log::Warning("{}: case \"{}\" has a cost that is not four amounts from 0; skipped", where, look.name);
            return std::nullopt;
        }
        look.cost = Currency((*cost)[0].get<int32_t>(), (*cost)[1].get<int32_t>(), (*cost)[2].get<int32_t>(),
                             (*cost)[3].get<int32_t>());
    }
    return look;
}

// A missing list comes back empty, which Parse treats like one without usable entries. The index
// in each warning is the place in the file, counted before entries are skipped.
std::vector<CaseTemplate> ParseList(const nlohmann::json& root, const char* key, const std::string& source) {
    std::vector<CaseTemplate> looks;
    const auto list = root.find(key);
    if (list == root.end() || !list->is_array()) {
        Log::Warning("{}: \"{}\" is missing or not a list", source, key);
        return looks;
    }
    for (size_t i = 0; i < list->size(); ++i)
        if (std::optional<CaseTemplate> look = ParseEntry((*list)[i], source + " " + key + "[" + std::to_string(i) + "]"))
            looks.push_back(std::move(*look));
    return looks;
}

}  // namespace

CaseTemplates CaseTemplates::Defaults() {
    CaseTemplates looks;
    looks.easyCases = {{"Circuit Case", {0.31f, 0.84f, 1.0f, 1.0f}, {}},
                       {"Spring Case", {1.0f, 0.56f, 0.82f, 1.0f}, {}},
                       {"Bolt Case", {1.0f, 0.88f, 0.4f, 1.0f}, {}}};
    looks.hardCases = {{"Multi Case", {0.77f, 0.55f, 1.0f, 1.0f}, Currency(50, 50, 25, 0)}};
    looks.tutorialPrizes = {"C_000001", "A_000000", "T_000001", "A_000001", "C_000002"};
    return looks;
}

CaseTemplates CaseTemplates::Load(const std::string& path) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Log::Error("Case templates: cannot read {}; the built-in cases are used", path);
        return Defaults();
    }
    return Parse(*text, path);
}

CaseTemplates CaseTemplates::Parse(const std::string& text, const std::string& source) {
    const CaseTemplates defaults = Defaults();
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("Case templates: {} is not a JSON object; the built-in cases are used", source);
        return defaults;
    }
    CaseTemplates looks;
    looks.easyCases = ParseList(root, "easyCases", source);
    looks.hardCases = ParseList(root, "hardCases", source);
    looks.tutorialPrizes = defaults.tutorialPrizes;
    if (const auto tutorial = root.find("tutorialPrizes"); tutorial != root.end()) {
        // Taken whole or not at all: a single entry that is not a string keeps the built-in ids.
        // An empty list is valid and replaces them.
        std::vector<std::string> ids;
        bool valid = tutorial->is_array();
        for (size_t i = 0; valid && i < tutorial->size(); ++i) {
            valid = (*tutorial)[i].is_string();
            if (valid) ids.push_back((*tutorial)[i].get<std::string>());
        }
        if (valid) looks.tutorialPrizes = std::move(ids);
        else Log::Warning("{}: \"tutorialPrizes\" is not a list of ids; the built-in ones are used", source);
    }
    // The list is replaced as a whole, not topped up: with two usable cases out of three, all
    // three built-in ones are used. A fourth case has the same effect.
    if (looks.easyCases.size() != EASY_CASE_COUNT) {
        Log::Error("Case templates: {} needs exactly {} easy cases, has {} usable; the built-in easy cases are used", source,
                   EASY_CASE_COUNT, looks.easyCases.size());
        looks.easyCases = defaults.easyCases;
    }
    if (looks.hardCases.empty()) {
        Log::Error("Case templates: {} has no usable hard case; the built-in multi case is used", source);
        looks.hardCases = defaults.hardCases;
    }
    return looks;
}

}  // namespace zk
