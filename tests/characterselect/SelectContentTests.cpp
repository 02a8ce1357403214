/*
 * Reads the select screen's values from JSON, first from the shipped file, which must give no
 * errors, then from small damaged texts. The reader adds its messages to a list the caller passes
 * in and still returns values, so each case checks both what was reported and what was kept.
 */
#include "characterselect/SelectScreenValues.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(SelectScreenValues, TheShippedFileGivesEveryThemeAndBothPoses) {
    std::vector<std::string> errors;
    const SelectScreenValues values = SelectScreenValues::Load(testing::SourceAssetsDir() + "/select/screen.json", errors);
    // The message is built only when the expectation fails, so front is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Fatal, because the next line reads index 5.
    ASSERT_EQ(values.themes.size(), 6u);
    EXPECT_EQ(values.themes[5].theme, RewardTheme::Halloween);
    EXPECT_GT(values.carousel.platformDistance, 0.0f);
}

TEST(SelectScreenValues, DamagedEntriesAreReportedAndTheRestKept) {
    struct Case {
        const char* name;
        const char* text;
        size_t themes;
        size_t errors;
        float outZ;
    };
    // Taken from a fresh object, so the table still holds if the default pose changes.
    const float defaultZ = SelectScreenValues().zoomedOutCam.position.z;
    // Each damaged value costs one error, and a theme is dropped only when its own name is
    // unusable. In the wrong kind case the theme 3 is dropped and the label of Hats is refused,
    // which gives one theme and two errors. The value 1e308 is a valid double but too large for a
    // float, so it has to be refused as well.
    const Case cases[] = {
        {"broken JSON", "{\"themes\": [", 0, 1, defaultZ},
        {"unknown theme skipped", R"({"themes": [{"theme": "Space"}, {"theme": "Hats", "selected": "#ff0000"}]})", 1, 1, defaultZ},
        {"a theme of the wrong kind", R"({"themes": [{"theme": 3}, {"theme": "Hats", "label": ["hats"]}]})", 1, 2, defaultZ},
        {"themes not a list", R"({"themes": {"theme": "Hats"}})", 0, 1, defaultZ},
        {"bad colour keeps the theme", R"({"themes": [{"theme": "Face", "selected": "red"}]})", 1, 1, defaultZ},
        {"bad pose keeps the default", R"({"zoomedOutCam": {"position": [1, 2]}})", 0, 1, defaultZ},
        {"good pose", R"({"zoomedOutCam": {"position": [1, 2, 3], "rotation": [0, 180, 0]}})", 0, 0, 3.0f},
        {"bad carousel spacing", R"({"carousel": {"platformDistance": -1}})", 0, 1, defaultZ},
        {"huge carousel spacing", R"({"carousel": {"platformDistance": 1e308}})", 0, 1, defaultZ},
        {"huge pose", R"({"zoomedOutCam": {"position": [0, 0, 1e308]}})", 0, 1, defaultZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        const SelectScreenValues values = SelectScreenValues::Parse("screen.json", c.text, errors);
        EXPECT_EQ(values.themes.size(), c.themes);
        EXPECT_EQ(errors.size(), c.errors);
        // Each message starts with the name given to Parse, so a reader can tell which file is
        // meant.
        for (const std::string& e : errors) EXPECT_TRUE(e.starts_with("screen.json: ")) << e;
        EXPECT_EQ(values.zoomedOutCam.position.z, c.outZ);
        EXPECT_GT(values.carousel.platformDistance, 0.0f);
    }
}

}  // namespace
}  // namespace zk
