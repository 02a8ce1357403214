/*
 * Checks how JsonReader turns bad input into one-line messages, how a damaged file is moved aside,
 * and how hex colours are parsed. The reader writes its messages into a vector the caller owns, so
 * each table row makes a fresh vector and reader, runs one parse or read, and then compares what
 * was recorded. The same rows check that a refused read leaves its target variable as it was. The
 * file test works on real files in a temporary directory.
 */
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>

namespace zk {
namespace {

using nlohmann::json;
using testing::TempDir;

TEST(JsonReaderTest, AnEntryItCannotUseNamesTheFileTheEntryAndWhatWasExpectedAndKeepsTheFallback) {
    struct Case {
        const char* text;
        std::function<bool(const JsonReader&, const json&)> read;
        const char* line;  // empty: the read takes the value without a word
    };
    // The reads below all capture these by reference and write into them, so the main loop must
    // reset whatever it checks before each row.
    float f = 0;
    int i = 0;
    int64_t big = 0;
    bool b = false;
    std::string s;
    const auto speed = [&](const JsonReader& r, const json& doc) { return r.Read(doc, "speed", f, 0.5f, 20.0f); };
    const auto count = [&](const JsonReader& r, const json& doc) { return r.Read(doc, "count", i, 0, 10); };
    const std::vector<Case> cases{
        {R"({"speed": 3})", speed, ""},
        {R"({"speed": 1e308})", speed, "table.json: speed: expected a number from 0.5 to 20, found 1e+308"},
        {R"({"speed": -1e308})", speed, "table.json: speed: expected a number from 0.5 to 20, found -1e+308"},
        {R"({"speed": 0.25})", speed, "table.json: speed: expected a number from 0.5 to 20, found 0.25"},
        {R"({"speed": "fast"})", speed, "table.json: speed: expected a number from 0.5 to 20, found the text \"fast\""},
        {R"({"speed": null})", speed, "table.json: speed: expected a number from 0.5 to 20, found nothing"},
        {R"({})", speed, ""},
        {R"({})",
         [&](const JsonReader& r, const json& doc) { return r.Read(doc, "speed", f, 0.5f, 20.0f, JsonReader::Presence::Required); },
         "table.json: speed: expected a number from 0.5 to 20, found nothing"},
        {R"({"count": 10})", count, ""},
        {R"({"count": 11})", count, "table.json: count: expected a whole number from 0 to 10, found 11"},
        {R"({"count": 2.5})", count, "table.json: count: expected a whole number from 0 to 10, found 2.5"},
        {R"({"count": [1]})", count, "table.json: count: expected a whole number from 0 to 10, found a list"},
        {R"({"count": 18446744073709551615})",
         [&](const JsonReader& r, const json& doc) {
             // The range is the whole of int64_t, and the number in the text is 2^64 - 1.
             // Converted carelessly it would wrap to -1 and pass as in range, so the reader has to
             // compare it as an unsigned value and report it unchanged.
             return r.Read(doc, "count", big, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
         },
         "table.json: count: expected a whole number from -9223372036854775808 to 9223372036854775807, found 18446744073709551615"},
        {R"({"on": "yes"})", [&](const JsonReader& r, const json& doc) { return r.Read(doc, "on", b); },
         "table.json: on: expected true or false, found the text \"yes\""},
        {R"({"name": "a long name"})", [&](const JsonReader& r, const json& doc) { return r.Read(doc, "name", s, 4); },
         "table.json: name: expected a text of at most 4 bytes, found the text \"a long name\""},
        {R"({"hero": {"radius": {}}})",
         [&](const JsonReader& r, const json& doc) { return r.In("hero").Read(doc["hero"], "radius", f, 0.1f, 2.0f); },
         "table.json: hero.radius: expected a number from 0.1 to 2, found an object"},
        {R"({"poses": [1, true]})",
         [&](const JsonReader& r, const json& doc) { return r.In("poses").At(1).Number(doc["poses"][1], f, 0.0f, 1.0f); },
         "table.json: poses[1]: expected a number from 0 to 1, found true"},
        {R"({"hero": 3})", [&](const JsonReader& r, const json& doc) { return r.Object(doc, "hero") != nullptr; },
         "table.json: hero: expected an object, found 3"},
        {R"([1])", speed, "table.json: expected an object, found a list"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const JsonReader read("table.json", errors);
        // Parsing must succeed for every row, even for the list [1], so that the recorded message
        // comes from the read being tested.
        const auto doc = read.Parse(c.text);
        ASSERT_TRUE(doc) << c.text;
        // Rows that succeed overwrite these: {"speed": 3} would leave 3 behind for the next one. 7
        // lies inside both ranges and differs from every limit, so a failed read that stored a
        // clamped value, such as 20 for 1e308, would show.
        f = 7.0f;
        i = 7;
        const bool took = c.read(read, *doc);
        // For an empty line only silence is required; the result of the read is not checked.
        if (*c.line == '\0') {
            EXPECT_TRUE(errors.empty()) << c.text << ": " << (errors.empty() ? "" : errors[0]);
        } else {
            EXPECT_FALSE(took) << c.text;
            // The whole vector is compared, so a second message for the same fault fails as well.
            EXPECT_EQ(errors, std::vector<std::string>{c.line}) << c.text;
            EXPECT_EQ(f, 7.0f) << c.text;
            EXPECT_EQ(i, 7) << c.text;
        }
    }
}

TEST(JsonReaderTest, ATextThatIsNotTheExpectedDocumentIsRecordedWithoutThrowing) {
    struct Case {
        const char* text;
        // Chooses between ParseObject and ParseArray, which differ in what they accept at the top
        // of the document.
        bool wantObject;
        // Only the beginning of the message. The JSON library's own wording follows it and is not
        // pinned here.
        const char* line;
    };
    // The column counts from one and points just past the last character read: the first text has
    // 14 characters, so its end is reported at column 15, and the empty text ends at column 1.
    const std::vector<Case> cases{
        {R"({"user": {"id")", true, "prefs.json: expected JSON, found a damaged text (parse error at line 1, column 15"},
        {"", true, "prefs.json: expected JSON, found a damaged text (parse error at line 1, column 1"},
        {"\xff\xfe{}", true, "prefs.json: expected JSON, found a damaged text"},
        {R"([1, 2])", true, "prefs.json: expected an object at the top, found a list"},
        {R"("just text")", true, "prefs.json: expected an object at the top, found the text \"just text\""},
        {R"({"a": 1})", false, "prefs.json: expected a list at the top, found an object"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const JsonReader read("prefs.json", errors);
        const auto doc = c.wantObject ? read.ParseObject(c.text) : read.ParseArray(c.text);
        EXPECT_FALSE(doc) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_TRUE(errors[0].starts_with(c.line)) << errors[0];
    }
    // Deep nesting must neither overflow the stack while parsing nor while the document is freed.
    std::vector<std::string> errors;
    const JsonReader read("prefs.json", errors);
    // The returned document is a temporary, so it is built and freed within this statement. The
    // next line leaves all 200000 lists open, which has to end as an ordinary parse error.
    EXPECT_TRUE(read.ParseArray(std::string(200000, '[') + std::string(200000, ']')));
    EXPECT_FALSE(read.ParseArray(std::string(200000, '[')));
}

TEST(JsonReaderTest, ADamagedFileIsKeptAsideUnderAFreeName) {
    TempDir dir;
    const std::string path = dir.File("prefs.json");
    for (const char* text : {"first", "second", "third"}) {
        // Keeping the file moves it away, so each round writes a new one at the same path and the
        // next free name is used: .bad, then .bad.2, then .bad.3.
        ASSERT_TRUE(WriteFileAtomic(path, text));
        ASSERT_TRUE(KeepDamagedFile(path));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(*ReadFile(path + ".bad"), "first");
    EXPECT_EQ(*ReadFile(path + ".bad.2"), "second");
    EXPECT_EQ(*ReadFile(path + ".bad.3"), "third");

    // With every free name taken the newest copy replaces the last one; the older copies stay.
    for (int copy = 4; copy <= 20; ++copy) ASSERT_TRUE(WriteFileAtomic(path + ".bad." + std::to_string(copy), "older"));
    // The loop above filled .bad.4 to .bad.20, so together with the three earlier copies all
    // twenty names are in use.
    ASSERT_TRUE(WriteFileAtomic(path, "newest"));
    EXPECT_EQ(KeepDamagedFile(path).value_or(""), path + ".bad.20");
    EXPECT_EQ(*ReadFile(path + ".bad.20"), "newest");
    EXPECT_EQ(*ReadFile(path + ".bad"), "first");

    LogCapture log;
    // With no file to move the result is empty, and the error log must name the path.
    EXPECT_FALSE(KeepDamagedFile(dir.File("missing.json")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.json"));
}

struct HexCase {
    const char* text;
    // Empty when the text has to be refused.
    std::optional<Color> expected;
};

TEST(HexColour, ParsesSixAndEightDigitsAndShortFormsOnlyWhenAsked) {
    for (const HexCase& c : {HexCase{"#ff8000", Color::FromBytes(255, 128, 0)},
                             {"#FF800040", Color::FromBytes(255, 128, 0, 64)},
                             {"ff8000", std::nullopt},
                             {"#ff80", std::nullopt},
                             {"#ff800g", std::nullopt},
                             {"", std::nullopt},
                             {"#ff8000ff00", std::nullopt}}) {
        EXPECT_EQ(ParseHexColor(c.text), c.expected) << c.text;
    }
    // Each short digit is doubled: f becomes ff (255), 8 becomes 88 (136), and a fourth digit 4
    // becomes 44 (68) for the alpha.
    EXPECT_EQ(ParseHexColor("#f80", true), Color::FromBytes(255, 136, 0));
    EXPECT_EQ(ParseHexColor("#f804", true), Color::FromBytes(255, 136, 0, 68));
    // Short forms are off unless the second argument asks for them, and even then the leading #
    // stays compulsory.
    EXPECT_EQ(ParseHexColor("#f80"), std::nullopt);
    EXPECT_EQ(ParseHexColor("f80", true), std::nullopt);
}

}  // namespace
}  // namespace zk
