/*
 * Checks how the pinball table's JSON settings are read and how mistakes in them are reported.
 * Load reads a file and Parse takes text. Both return a usable config and append messages to the
 * caller's error list instead of failing outright. A damaged value falls back to the built-in
 * default, whereas a damaged list entry is dropped and its good neighbours stay.
 */
#include "pinball/table/PinballTableConfig.h"
#include "tests/support/EngineTest.h"

#include "platform/core/FileUtil.h"

#include <gtest/gtest.h>

namespace zk::testing {
namespace {

TEST(TableConfigTest, TheShippedTableReadsWithoutProblems) {
    std::vector<std::string> errors;
    const PinballTableConfig c = PinballTableConfig::Load(JoinPath(SourceAssetsDir(), "pinball/table.json"), errors);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(c.flippers.size(), 2u);
    EXPECT_EQ(c.smallBumper.slots.size() + c.bigBumper.slots.size(), 5u);
}

// A damaged document and a piece of text that its first error must contain.
struct BadEntry {
    const char* name;
    const char* json;
    const char* message;
};

class BadEntryTest : public ::testing::TestWithParam<BadEntry> {};

TEST_P(BadEntryTest, IsNamedAndKeepsItsDefault) {
    std::vector<std::string> errors;
    const PinballTableConfig c = PinballTableConfig::Parse(GetParam().json, "table.json", errors);
    // Stops the test here on an empty list, since front() below needs an element.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(GetParam().message), std::string::npos) << errors.front();
    const PinballTableConfig d = PinballTableConfig::Defaults();
    // Compares the radius, the walls and the hit limit with the defaults, covering values that
    // several of the cases damage.
    EXPECT_EQ(c.ballRadius, d.ballRadius);
    EXPECT_EQ(c.walls.size(), d.walls.size());
    EXPECT_EQ(c.smallBumper.maxTimesHit, d.smallBumper.maxTimesHit);
}

// The messages give the path of the value, what was expected and what was found. In the camera
// case each number is judged against the other: a maximum of 1 lies below the minimum of 5, and
// the maximum is the one named.
INSTANTIATE_TEST_SUITE_P(
    Entries, BadEntryTest,
    ::testing::Values(BadEntry{"NotJson", "{ broken", "table.json: expected JSON, found a damaged text"},
                      BadEntry{"NotANumber", R"({"ballRadius": "big"})",
                               "table.json: ballRadius: expected a number from 0.05 to 2, found the text \"big\""},
                      BadEntry{"OutOfRange", R"({"ballRadius": 40})",
                               "table.json: ballRadius: expected a number from 0.05 to 2, found 40"},
                      BadEntry{"WallsNotAList", R"({"walls": 3})", "table.json: walls: expected a list, found 3"},
                      BadEntry{"NegativeHits", R"({"smallBumper": {"maxTimesHit": -2}})",
                               "table.json: smallBumper.maxTimesHit: expected a whole number from 0 to 1000, found -2"},
                      BadEntry{"ColoursShort", R"({"caseColors": ["#ffffff"]})", "table.json: caseColors: expected four colours"},
                      BadEntry{"CameraRange", R"({"camera": {"minPinballY": 5, "maxPinballY": 1}})", "camera.maxPinballY"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(TableConfigTest, ABadListEntryIsSkippedAndTheRestKept) {
    std::vector<std::string> errors;
    const PinballTableConfig c = PinballTableConfig::Parse(
        R"({"walls": [{"from": [0, 0], "to": [0, 0]}, {"from": [0, 0], "to": [1, 0]}, 7]})", "table.json", errors);
    // The first wall has no length and the third is a number, so two errors arise. Indexes in the
    // messages count positions in the source list, which is why the third is walls[2] although
    // only one wall is kept.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("table.json: walls[0]: \"from\" and \"to\" are the same point"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("table.json: walls[2]: expected an object, found 7"), std::string::npos) << errors[1];
    EXPECT_EQ(c.walls.size(), 1u);
}

TEST(TableConfigTest, ATableWithoutFlippersIsReported) {
    std::vector<std::string> errors;
    const PinballTableConfig c = PinballTableConfig::Parse(R"({"flippers": [{"side": "middle", "pivot": [0, 0]}]})", "table.json",
                                                           errors);
    EXPECT_TRUE(c.flippers.empty());
    // The unknown side costs the entry, and the list left empty by that is a second error. The
    // default flippers are not put in its place.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("side"), std::string::npos);
    EXPECT_NE(errors[1].find("lists no flipper"), std::string::npos);
}

TEST(TableConfigTest, AMissingFileGivesTheBuiltInTable) {
    std::vector<std::string> errors;
    const PinballTableConfig c = PinballTableConfig::Load("/nonexistent/table.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be read"), std::string::npos);
    EXPECT_EQ(c.walls.size(), PinballTableConfig::Defaults().walls.size());
}

}  // namespace
}  // namespace zk::testing
