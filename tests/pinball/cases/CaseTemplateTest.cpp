/*
 * Checks that case templates load from the shipped file and that damaged content is replaced one
 * list at a time by built-in cases. Parse gets text together with the name to use in messages, and
 * Load reads a path. Each outcome is checked on both sides, by the resulting lists and by what was
 * logged.
 */
#include "pinball/CaseTemplate.h"

#include "platform/core/Log.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk::testing {
namespace {

TEST(CaseTemplateTest, TheShippedFileHoldsThreeEasyCasesAndAPricedMultiCase) {
    LogCapture log;
    const CaseTemplates looks = CaseTemplates::Load(SourceAssetsDir() + "/pinball/cases.json");
    EXPECT_EQ(looks.easyCases.size(), 3u);
    ASSERT_FALSE(looks.hardCases.empty());
    EXPECT_GT(looks.hardCases[0].cost.GetTotal(), 0);
    // The built-in lists would pass the counts above as well. An empty log is what shows that the
    // cases came from the file.
    EXPECT_TRUE(log.lines().empty());
}

TEST(CaseTemplateTest, DamagedContentIsLoggedAndFallsBackListByList) {
    struct Case {
        const char* name;
        const char* text;
        size_t easy, hard;
        const char* logged;
        const char* firstHardName;
    };
    // The name of the first hard case tells which list was replaced. With two easy cases the count
    // rises from 2 to 3, so the built-in easy list stepped in, while H shows that the file's hard
    // list was kept. Multi Case means that the hard list fell back as well.
    const Case table[] = {
        {"not JSON", "{oops", 3, 1, "cases.json: expected JSON, found a damaged text", "Multi Case"},
        {"two easy cases", R"({"easyCases": [{"name": "A"}, {"name": "B"}], "hardCases": [{"name": "H", "cost": [1, 0, 0, 0]}]})", 3,
         1, "exactly 3 easy cases", "H"},
        {"a bad entry is skipped",
         R"({"easyCases": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
             "hardCases": [{"name": "Bad", "cost": [1, -1, 0, 0]}, {"name": "Good", "cost": [0, 0, 0, 5]}]})",
         3, 1, "cases.json: hardCases[0].cost[1]: expected a whole number from 0 to 1000000, found -1", "Good"},
        {"bad colour", R"({"easyCases": [{"name": "A", "decoration": "red"}, {"name": "B"}, {"name": "C"}, {"name": "D"}],
                           "hardCases": []})",
         3, 1, "no usable hard case", "Multi Case"},
        {"a decoration of the wrong kind", R"({"easyCases": [{"name": "A", "decoration": "red"}, {"name": "B"}, {"name": "C"}],
                                              "hardCases": [{"name": "H"}]})",
         3, 1, "cases.json: easyCases[0].decoration: expected a colour \"#rrggbb\" or \"#rrggbbaa\", found the text \"red\"", "H"},
        {"tutorial prizes that are not ids", R"({"easyCases": [], "hardCases": [], "tutorialPrizes": ["A_0", 7]})", 3, 1,
         "cases.json: tutorialPrizes[1]: expected a text", "Multi Case"},
    };
    for (const Case& c : table) {
        LogCapture log;
        const CaseTemplates looks = CaseTemplates::Parse(c.text, "cases.json");
        EXPECT_EQ(looks.easyCases.size(), c.easy) << c.name;
        // Stops the test on a wrong count, because the next line reads the first hard case.
        ASSERT_EQ(looks.hardCases.size(), c.hard) << c.name;
        EXPECT_EQ(looks.hardCases[0].name, c.firstHardName) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
    LogCapture log;
    // A file that cannot be read ends in the same built-in easy cases as damaged text, but is
    // logged as an error about reading.
    EXPECT_EQ(CaseTemplates::Load("/no/such/cases.json").easyCases.size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read"));
}

}  // namespace
}  // namespace zk::testing
