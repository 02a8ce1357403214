/*
 * Pins down how config.json becomes settings: a missing file is written with defaults, a readable
 * one is taken entry by entry, and one that cannot be parsed is left as it is. Each case works in
 * its own temporary directory, loads through GameConfig::Load and compares fields or the whole
 * ToJson form with a default GameConfig. Where a message is expected, LogCapture is created before
 * the load so that it sees the line.
 */
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "services/GameConfig.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zk {
namespace {

TEST(GameConfig, AMissingFileIsWrittenWithTheShippedDefaultsAndNoEndpoint) {
    testing::TempDir dir;
    const GameConfig config = GameConfig::Load(dir.File("config.json"));
    EXPECT_TRUE(config.geolocationEndpoint.empty());
    EXPECT_TRUE(config.IsEuropean("DE"));
    EXPECT_FALSE(config.IsEuropean("US"));
    const auto written = ReadFile(dir.File("config.json"));
    ASSERT_TRUE(written);
    const auto json = nlohmann::json::parse(*written);
    EXPECT_EQ(json["geolocationEndpoint"], "");
    EXPECT_EQ(json["privacyPolicyUrl"], config.privacyPolicyUrl);
    EXPECT_EQ(json["europeanCountries"].size(), config.europeanCountries.size());
    // The second load reads the file the first one wrote, so equal JSON shows that saving and
    // loading lose nothing.
    EXPECT_EQ(GameConfig::Load(dir.File("config.json")).ToJson(), config.ToJson());
}

TEST(GameConfig, ReadsTheSettingsThePlayerWrote) {
    testing::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.File("config.json"), R"({"geolocationEndpoint":"https://geo.example/json",
        "geolocationTimeoutSec": 2.5, "privacyPolicyUrl":"https://example.org/p", "europeanCountries":["XX","YY"]})"));
    const GameConfig config = GameConfig::Load(dir.File("config.json"));
    EXPECT_EQ(config.geolocationEndpoint, "https://geo.example/json");
    EXPECT_FLOAT_EQ(config.geolocationTimeoutSec, 2.5f);
    EXPECT_EQ(config.privacyPolicyUrl, "https://example.org/p");
    // The file leaves storeUrl out, so that entry alone keeps its default.
    EXPECT_EQ(config.storeUrl, GameConfig{}.storeUrl);
    EXPECT_TRUE(config.IsEuropean("XX"));
    // DE is in the default list, so its absence shows that the player's list replaces the defaults
    // and is not added to them.
    EXPECT_FALSE(config.IsEuropean("DE"));
}

TEST(GameConfig, ABrokenFileIsLoggedKeptAndTheDefaultsUsed) {
    testing::TempDir dir;
    // Cut off inside a string, so the file as a whole does not parse and no single entry can be
    // rescued.
    const std::string broken = "{\"geolocationEndpoint\": \"https://geo";
    ASSERT_TRUE(WriteFileAtomic(dir.File("config.json"), broken));
    LogCapture log;
    const GameConfig config = GameConfig::Load(dir.File("config.json"));
    EXPECT_EQ(config.ToJson(), GameConfig{}.ToJson());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "config.json"));
    // The player's text stays byte for byte, so a typing slip does not cost them their settings.
    EXPECT_EQ(*ReadFile(dir.File("config.json")), broken);
}

TEST(GameConfig, ABadEntryFallsBackAloneWithALogLine) {
    struct Case {
        const char* json;
        const char* key;
    };
    // Covers values of the wrong type and values of the right type that are refused, such as a
    // file: address or a negative time. One bad element drops the whole country list. The address
    // ending in alert(1) needs the j delimiter, because a plain raw string would end at its )"
    // pair.
    const std::vector<Case> cases{
        {R"({"geolocationEndpoint": "file:///etc/passwd"})", "geolocationEndpoint"},
        {R"({"geolocationEndpoint": 7})", "geolocationEndpoint"},
        {R"j({"privacyPolicyUrl": "javascript:alert(1)"})j", "privacyPolicyUrl"},
        {R"({"storeUrl": ""})", "storeUrl"},
        {R"({"geolocationTimeoutSec": -1})", "geolocationTimeoutSec"},
        {R"({"geolocationTimeoutSec": "soon"})", "geolocationTimeoutSec"},
        {R"({"europeanCountries": "DE"})", "europeanCountries"},
        {R"({"europeanCountries": ["DE", 3]})", "europeanCountries"},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        ASSERT_TRUE(WriteFileAtomic(dir.File("config.json"), c.json));
        // Created anew for each case, so a warning from an earlier one cannot satisfy the check.
        LogCapture log;
        const GameConfig config = GameConfig::Load(dir.File("config.json"));
        EXPECT_EQ(config.ToJson(), GameConfig{}.ToJson()) << c.json;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.key)) << c.json;
    }
}

TEST(GameConfig, AVeryLongTimeOutIsCappedSoTheConsentPageIsNeverHeldBack) {
    testing::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.File("config.json"), R"({"geolocationTimeoutSec": 1e9})"));
    // Tests an upper bound, not an exact value, so the cap may be lowered below 30 seconds without
    // touching this test.
    EXPECT_LE(GameConfig::Load(dir.File("config.json")).geolocationTimeoutSec, 30.0f);
}

}  // namespace
}  // namespace zk
