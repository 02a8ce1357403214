/*
 * Checks that language tables survive being written and read as JSON, that faulty files are
 * refused with a reason, that system locales lead to the right language, and that the tables in
 * the assets folder are complete. The first tests work on a small table built in memory. The last
 * ones load the real files in index order, so that table 0 can serve as the English reference for
 * the others.
 */
#include "platform/core/FileUtil.h"
#include "shell/Language.h"
#include "shell/LanguageData.h"
#include "shell/LanguageFile.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>

namespace zk {
namespace {

namespace fs = std::filesystem;

// Only four labels are filled. The rest stay empty, which lets the tests follow an empty text to
// null in the file and back.
LanguageData SampleTable() {
    LanguageData t;
    t.languageLabel = "English";
    t.settings = "Settings";
    t.levelUp = "Level [x]!";
    t.privacyPolicyConsent = "I agree";
    return t;
}

size_t CountPlaceholders(const std::string& text) {
    size_t n = 0;
    // The search goes on one character after each match. The marker can't overlap itself, so none
    // is missed or counted twice: "[x] of [x]" is found at 0 and 7 and gives 2.
    for (size_t at = text.find("[x]"); at != std::string::npos; at = text.find("[x]", at + 1)) ++n;
    return n;
}

TEST(LanguageFile, WritesEveryLabelInDeclaredOrderWithNullForMissingTexts) {
    const std::string json = LanguageFile::Write(SampleTable(), true);
    // The ordered variant keeps the keys as they stand in the text. The plain json type would sort
    // them by name, and the order check below would then say nothing about the writer.
    const auto parsed = nlohmann::ordered_json::parse(json);
    const auto fields = LanguageData::Fields();
    ASSERT_EQ(parsed.size(), fields.size());
    size_t i = 0;
    for (const auto& [key, value] : parsed.items()) {
        EXPECT_EQ(key, fields[i].name) << "position " << i;
        ++i;
    }
    EXPECT_TRUE(parsed["yes"].is_null());
    EXPECT_EQ(parsed["levelUp"], "Level [x]!");
    EXPECT_NE(json.find('\n'), std::string::npos);
    // Without indentation the whole table must fit on one line.
    EXPECT_EQ(LanguageFile::Write(SampleTable(), false).find('\n'), std::string::npos);
}

TEST(LanguageFile, ReadsBackWhatItWroteInBothForms) {
    for (const bool indent : {true, false}) {
        std::string error;
        const auto table = LanguageFile::Read("table.json", LanguageFile::Write(SampleTable(), indent), error);
        ASSERT_TRUE(table) << error;
        // Equality covers the labels left empty too, so null has to come back as an empty text.
        EXPECT_EQ(*table, SampleTable());
    }
}

TEST(LanguageFile, IgnoresUnknownKeysAndLeavesMissingOnesEmpty) {
    std::string error;
    // The number is accepted only because its key is no label; under a known key such as "play" it
    // is an error, as the next test shows. A null counts like a missing label.
    const auto table = LanguageFile::Read("table.json", R"({"play":"Go","notALabel":42,"zapkin":null})", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->play, "Go");
    EXPECT_TRUE(table->zapkin.empty());
    EXPECT_TRUE(table->settings.empty());
}

TEST(LanguageFile, RejectsBrokenOrHostileFilesWithAReason) {
    struct Case {
        const char* what;
        std::string json;
        const char* reason;
    };
    // The long text is one byte over the limit, 4096 + 1 = 4097. The huge file puts its bulk under
    // an unknown key, so the size of the file is the only thing wrong with it. In the UTF-8 case
    // the byte C3 must be followed by a continuation byte, and 28 is a plain bracket.
    const std::vector<Case> cases{
        {"broken JSON", R"({"play": "Go")", "table.json: expected JSON, found a damaged text"},
        {"an array", R"(["play"])", "table.json: expected an object at the top, found a list"},
        {"a number", R"({"play": 3})", "table.json: play: expected a text of at most 4096 bytes, found 3"},
        {"an object", R"({"play": {"text": "Go"}})", "table.json: play: expected a text of at most 4096 bytes, found an object"},
        {"a list", R"({"settings": ["a"]})", "table.json: settings: expected a text of at most 4096 bytes, found a list"},
        {"a huge text", "{\"play\": \"" + std::string(LanguageFile::MAX_TEXT_BYTES + 1, 'a') + "\"}",
         "table.json: play: expected a text of at most 4096 bytes, found a text of 4097 bytes"},
        {"a huge file", "{\"x\": \"" + std::string(LanguageFile::MAX_FILE_BYTES, 'a') + "\"}", "table.json: the file is larger than"},
        {"broken UTF-8", "{\"play\": \"\xC3\x28\"}", "table.json: expected JSON, found a damaged text"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LanguageFile::Read("table.json", c.json, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LanguageForLocale, MapsTheSystemLocaleToATable) {
    // Region and encoding don't matter for most languages, and both "_" and "-" separate the
    // parts. For Chinese the script or region decides: Hans, CN and SG give simplified, Hant, TW
    // and HK traditional. A locale without a table of its own falls back to English.
    const std::vector<std::pair<const char*, Language>> cases{
        {"fr", Language::French},
        {"fr_CA", Language::French},
        {"de_AT.UTF-8", Language::German},
        {"it_IT", Language::Italian},
        {"es-MX", Language::Spanish},
        {"zh_CN", Language::ChineseSimplified},
        {"zh-Hans", Language::ChineseSimplified},
        {"zh_SG", Language::ChineseSimplified},
        {"zh_TW", Language::ChineseTraditional},
        {"zh-Hant-HK", Language::ChineseTraditional},
        {"zh_HK", Language::ChineseTraditional},
        {"zh", Language::English},
        {"ja_JP", Language::English},
        {"en_GB", Language::English},
        {"", Language::English},
        {"C", Language::English},
    };
    for (const auto& [locale, expected] : cases) EXPECT_EQ(LanguageForLocale(locale), expected) << locale;
}

// Loads the tables afresh for each test, with names[t] holding the file name that tables[t] came
// from.
class ShippedTables : public ::testing::Test {
protected:
    std::vector<LanguageData> tables;
    std::vector<std::string> names;
    void SetUp() override {
        const fs::path dir = fs::path(testing::SourceAssetsDir()) / "languages";
        // A directory is listed in no particular order, so it is searched once for each index to
        // bring the tables into index order. The underscore in the prefix keeps index 1 from
        // matching a name that starts with 10.
        for (int i = 0; i < LANGUAGE_COUNT; ++i) {
            for (const auto& entry : fs::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                if (!name.starts_with(std::to_string(i) + "_")) continue;
                std::string error;
                auto table = LanguageFile::ReadPath(entry.path().string(), error);
                ASSERT_TRUE(table) << error;
                tables.push_back(*table);
                names.push_back(name);
            }
        }
        // A missing file gives too few tables and a second file for the same index too many. The
        // tests index into the lists, so they must not run then.
        ASSERT_EQ(tables.size(), static_cast<size_t>(LANGUAGE_COUNT));
    }
};

TEST_F(ShippedTables, FillEveryLabelAndAreNamedByIndexAndOwnName) {
    for (size_t t = 0; t < tables.size(); ++t) {
        // Index and label both come from the loaded data, so a renamed file or a changed label
        // fails here until the two agree again.
        EXPECT_EQ(names[t], std::to_string(t) + "_" + tables[t].languageLabel + ".json");
        for (const auto& field : LanguageData::Fields())
            EXPECT_FALSE((tables[t].*(field.member)).empty()) << names[t] << " lacks " << field.name;
    }
}

TEST_F(ShippedTables, KeepThePlaceholdersOfTheEnglishTexts) {
    for (const auto& field : LanguageData::Fields()) {
        // Each field carries a pointer to its member, so one loop reaches every label. A
        // translation that loses or doubles a marker differs from the English count.
        const size_t english = CountPlaceholders(tables[0].*(field.member));
        for (size_t t = 1; t < tables.size(); ++t)
            EXPECT_EQ(CountPlaceholders(tables[t].*(field.member)), english) << names[t] << " " << field.name;
    }
    // The loop only compares tables with each other and would still pass if all of them lost a
    // marker together. These three labels are therefore checked against a fixed count.
    EXPECT_EQ(CountPlaceholders(tables[0].levelUp), 1u);
    EXPECT_EQ(CountPlaceholders(tables[0].days), 1u);
    EXPECT_EQ(CountPlaceholders(tables[0].save), 1u);
}

TEST_F(ShippedTables, AreTranslatedRatherThanCopied) {
    // Names of music tracks and the title stay as they are; most other texts differ from English.
    for (size_t t = 1; t < tables.size(); ++t) {
        // Counted anew for each table; each label equal to the English one adds 1, and 29 are
        // still accepted. The limit is a fixed number, not a share, so new labels that stay the
        // same in every language use it up.
        size_t same = 0;
        for (const auto& field : LanguageData::Fields()) same += (tables[t].*(field.member)) == (tables[0].*(field.member));
        EXPECT_LT(same, 30u) << names[t];
    }
}

}  // namespace
}  // namespace zk
