/*
 * Runs the save tool as a separate process and judges it by exit code and printed text. Saves are
 * built in memory, written to a temporary directory and dumped to JSON, which goes back in through
 * standard input to make a second save. That save is compared as dumped text or by loading it in
 * the test itself.
 */
#include "economy/SaveFile.h"
#include "platform/core/FileUtil.h"
#include "tests/economy/SaveSamples.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>

namespace zk {
namespace {

// `code` stays -1 when the tool could not be started or did not exit normally, which matches none
// of the codes expected below.
struct Result {
    int code = -1;
    std::string out;
};

/// Runs the save tool with `arguments`, standard input from `input` when given.
Result Tool(const std::string& arguments, const std::string& input = "/dev/null") {
    Result r;
    // The shell splits this line, so a path in `arguments` must hold no spaces. Error output joins
    // standard output, so messages land in `out`, and a dump that is to be parsed must print
    // nothing but JSON.
    FILE* pipe = popen(fmt::format("{} {} <{} 2>&1", ZAPKIN_SAVE_TOOL, arguments, input).c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    // The pipe is read to its end before closing; closing early could kill a tool that is still
    // writing and lose its exit code.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(SaveTool, DumpThenWriteThenDumpIsExact) {
    testing::TempDir dir;
    const auto save = testing::FilledSave(50, 8);
    // Accented UTF-8 bytes and quotation marks exercise the JSON escaping. The null dictionary and
    // null list entry set next must survive as null, not turn into empty ones.
    save->player_characterSelected = "\xC3\xA9t\xC3\xA9 \"quoted\"";
    save->player_bundles = nullptr;
    save->player_newItems->Add(std::nullopt);
    ASSERT_TRUE(WriteFileAtomic(dir.File("a.dat"), WriteSaveData(*save)));
    const Result first = Tool("dump " + dir.File("a.dat"));
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_TRUE(WriteFileAtomic(dir.File("a.json"), first.out));
    const auto json = nlohmann::ordered_json::parse(first.out);
    // `ordered_json` keeps the order of the text, where plain `json` would sort the keys.
    EXPECT_EQ(json.begin().key(), "tutorialStep");
    EXPECT_EQ(json["player_currency"], (nlohmann::ordered_json{{"green", 120}, {"yellow", 35}, {"red", 7}, {"universal", 999}}));
    EXPECT_TRUE(json["player_bundles"].is_null());
    EXPECT_EQ(json["languageSetting"], 5);

    const Result written = Tool("write " + dir.File("b.dat"), dir.File("a.json"));
    ASSERT_EQ(written.code, 0) << written.out;
    const Result second = Tool("dump " + dir.File("b.dat"));
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(Tool("check " + dir.File("b.dat")).code, 0);
}

TEST(SaveTool, PrintsSingleFloatsInTheirShortestFormThatReadsBackTheSame) {
    const struct {
        float value;
        const char* printed;
    } cases[] = {{0.35f, "0.35"}, {0.3f, "0.3"}, {1.0f, "1.0"}, {0.0f, "0.0"}, {1.0f / 3.0f, "0.33333334"}, {0.1f, "0.1"}};
    for (const auto& c : cases) {
        testing::TempDir dir;
        auto save = testing::FilledSave(3, 1);
        save->sfxSetting = c.value;
        save->bgmSetting = c.value;
        ASSERT_TRUE(WriteFileAtomic(dir.File("a.dat"), WriteSaveData(*save)));
        const Result dump = Tool("dump " + dir.File("a.dat"));
        ASSERT_EQ(dump.code, 0) << dump.out;
        // The comma ends the match: 0.30000001 contains `0.3` but not `0.3,`.
        EXPECT_NE(dump.out.find(fmt::format("\"sfxSetting\": {},", c.printed)), std::string::npos) << c.printed << "\n" << dump.out;
        EXPECT_NE(dump.out.find(fmt::format("\"bgmSetting\": {},", c.printed)), std::string::npos) << c.printed;

        ASSERT_TRUE(WriteFileAtomic(dir.File("a.json"), dump.out));
        ASSERT_EQ(Tool("write " + dir.File("b.dat"), dir.File("a.json")).code, 0);
        std::string error;
        const auto back = ReadSaveData(ReadFile(dir.File("b.dat")).value_or(""), error);
        ASSERT_TRUE(back) << c.printed << ": " << error;
        // Compared exactly, so a form one digit too short, such as 0.3333333 for a third, would
        // fail here.
        EXPECT_EQ(back->sfxSetting, c.value) << c.printed;
        EXPECT_EQ(back->bgmSetting, c.value) << c.printed;
    }
}

TEST(SaveTool, RefusesWhatIsNotASaveAndExplainsUsage) {
    testing::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.File("junk.dat"), "not a save at all"));
    ASSERT_TRUE(WriteFileAtomic(dir.File("bad.json"), R"({"player_highScore": "lots"})"));
    ASSERT_TRUE(WriteFileAtomic(dir.File("broken.json"), R"({"player_highScore": )"));
    // Exit code 1 goes with a known command whose file or input is refused, 2 with a command line
    // the tool does not understand.
    const struct {
        std::string arguments;
        std::string input;
        int code;
        const char* says;
    } cases[] = {
        {"check " + dir.File("junk.dat"), "/dev/null", 1, "does not load"},
        {"check " + dir.File("missing.dat"), "/dev/null", 1, "cannot read"},
        {"dump " + dir.File("junk.dat"), "/dev/null", 1, "not a save"},
        {"write " + dir.File("out.dat"), dir.File("bad.json"), 1, "player_highScore"},
        {"write " + dir.File("out.dat"), dir.File("broken.json"), 1, "not valid JSON"},
        {"", "/dev/null", 2, "usage"},
        {"frobnicate " + dir.File("junk.dat"), "/dev/null", 2, "usage"},
    };
    for (const auto& c : cases) {
        const Result r = Tool(c.arguments, c.input);
        EXPECT_EQ(r.code, c.code) << c.arguments << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.arguments << ": " << r.out;
    }
    EXPECT_FALSE(ReadFile(dir.File("out.dat"))) << "a refused write leaves no file";
}

}  // namespace
}  // namespace zk
