/*
 * Reads the case looks from JSON text and falls back to looks built into the code where that text
 * is missing or unusable. Load fetches the text and hands it to Parse, which goes through the
 * lists entry by entry; a bad entry is dropped while its neighbours stay. Messages gather in one
 * error list shared through the JsonReader and are logged together. The easy cases, the hard cases
 * and the tutorial prizes fall back separately, so damage to one leaves the others as read.
 */
#include "pinball/CaseTemplate.h"

#include "customisation/ColorThemes.h"
#include "economy/CurrencyJson.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace zk {

namespace {

using nlohmann::json;
constexpr auto REQUIRED = JsonReader::Presence::Required;
constexpr size_t EASY_CASE_COUNT = 3;
constexpr size_t MAX_NAME_BYTES = 256;
constexpr int32_t MAX_CASE_PRICE = 1'000'000;

// Gives up at the first refused field, so a look is kept whole or not at all. A missing decoration
// is no error and leaves the white that CaseTemplate starts with.
std::optional<CaseTemplate> ReadEntry(const JsonReader& read, const json& entry) {
    CaseTemplate look;
    if (!read.Read(entry, "name", look.name, MAX_NAME_BYTES, REQUIRED)) return std::nullopt;
    if (look.name.empty()) {
        read.Fail("name", "a case with a name; skipped");
        return std::nullopt;
    }
    if (const auto decoration = entry.find("decoration"); decoration != entry.end())
        if (!read.In("decoration").HexColor(*decoration, look.decoration)) return std::nullopt;
    if (!ReadCurrency(read, entry, "cost", look.cost, MAX_CASE_PRICE)) return std::nullopt;
    return look;
}

// A missing list gives an empty vector, which Parse then replaces by the built-in cases.
std::vector<CaseTemplate> ReadList(const JsonReader& read, const json& root, const char* key) {
    std::vector<CaseTemplate> looks;
    const json* list = read.Array(root, key, REQUIRED);
    for (size_t i = 0; list && i < list->size(); ++i)
        if (std::optional<CaseTemplate> look = ReadEntry(read.In(key).At(i), (*list)[i])) looks.push_back(std::move(*look));
    return looks;
}

}  // namespace

CaseTemplates CaseTemplates::Defaults() {
    CaseTemplates looks;
    // The easy looks carry an empty cost, because PinballCaseManager prices easy cases by colour
    // and takes a look's own cost for the multi case.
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
    CaseTemplates defaults = Defaults();
    std::vector<std::string> errors;
    const JsonReader read(source, errors);
    const auto root = read.ParseObject(text);
    if (!root) {
        LogReadErrors(errors);
        Log::Error("Case templates: {} cannot be read; the built-in cases are used", source);
        return defaults;
    }
    CaseTemplates looks;
    looks.easyCases = ReadList(read, *root, "easyCases");
    looks.hardCases = ReadList(read, *root, "hardCases");
    looks.tutorialPrizes = defaults.tutorialPrizes;
    if (const json* tutorial = read.Array(*root, "tutorialPrizes")) {
        // The ids are read into a vector of their own and taken over together: one bad id among
        // five stops the loop and keeps the default prizes.
        std::vector<std::string> ids(tutorial->size());
        bool valid = true;
        for (size_t i = 0; valid && i < tutorial->size(); ++i)
            valid = read.In("tutorialPrizes").At(i).Text((*tutorial)[i], ids[i], MAX_NAME_BYTES);
        if (valid) looks.tutorialPrizes = std::move(ids);
    }
    LogReadErrors(errors);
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
