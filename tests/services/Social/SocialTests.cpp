#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "services/GameConfig.h"
#include "services/SocialManager.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace zk {
namespace {

// Gives each test a freshly loaded configuration and helpers for a signed-out or signed-in
// manager.
class Social : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameConfig::Reload();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The configuration outlives the fixture and one test replaces its ids, so it is loaded
        // again for whatever runs next.
        GameConfig::Reload();
    }
    SocialManager* MakeManager() { return Create("SocialManager")->AddComponent<SocialManager>(); }
    // Passes an empty callback and relies on sign-in being finished when Authenticate returns;
    // callers report straight away.
    SocialManager* SignedIn() {
        SocialManager* social = MakeManager();
        social->Authenticate({});
        return social;
    }
    // The path the manager's own client uses. Tests write it before MakeManager to seed a profile,
    // or read it afterwards to see what was stored.
    std::string File() const { return JoinPath(dataDir(), GameServicesClient::FILE_NAME); }
    double Progress(SocialManager& social, Achievements a) { return social.client()->AchievementProgress(social.achievementIDs[a]); }
};

TEST_F(Social, WhileSignedOutReportsAreDroppedWithoutACallbackAndNoProfileIsMade) {
    SocialManager* social = MakeManager();
    bool called = false;
    social->ReportAchievement(Achievements::Whoops, 100);
    social->ReportScore(Leaderboards::Score, 50, [&](bool) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(social->IsSignedIn());
    EXPECT_FALSE(std::filesystem::exists(File()));
    // The request is remembered even though nothing was sent, so this list tells what the game
    // asked for, not what was stored.
    EXPECT_EQ(social->requestedAchievements, std::vector<Achievements>{Achievements::Whoops});
}

TEST_F(Social, AchievementProgressIsStoredNeverLoweredAndKeptAcrossStarts) {
    SocialManager* social = SignedIn();
    LogCapture log;
    social->ReportAchievement(Achievements::Collector, 40);
    social->ReportAchievement(Achievements::Collector, 20);
    social->ReportAchievement(Achievements::BatteryMan, 100);
    // The report of 20 is logged like the others although it leaves the stored 40 alone.
    EXPECT_EQ(log.Count("Reported achievement"), 3u);
    // A second client on the same file has no memory of the reports, so its values can come only
    // from disk.
    GameServicesClient reread(File());
    reread.Activate();
    EXPECT_TRUE(reread.localUser().authenticated);
    EXPECT_DOUBLE_EQ(reread.AchievementProgress(social->achievementIDs[Achievements::Collector]), 40.0);
    EXPECT_DOUBLE_EQ(reread.AchievementProgress(social->achievementIDs[Achievements::BatteryMan]), 100.0);
    EXPECT_DOUBLE_EQ(reread.AchievementProgress(social->achievementIDs[Achievements::Zapkin]), 0.0);
}

TEST_F(Social, AnAchievementOrBoardWithoutAnIdIsNotReported) {
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dataDir(), GameConfig::FILE_NAME),
                                R"({"achievementIds": {"Whoops": ""}, "leaderboardIds": {"Level": ""}})"));
    // Order matters: write the file, reload, then make the manager, whose id table is expected to
    // show the changed configuration.
    GameConfig::Reload();
    SocialManager* social = SignedIn();
    EXPECT_TRUE(social->achievementIDs[Achievements::Whoops].empty());
    bool called = false;
    social->ReportAchievement(Achievements::Whoops, 100);
    social->ReportScore(Leaderboards::Level, 9, [&](bool) { called = true; });
    EXPECT_FALSE(called);
    // Storing ok rather than true means the check below needs both a call and a success. It also
    // shows that one board without an id does not hold back the other.
    social->ReportScore(Leaderboards::Score, 9, [&](bool ok) { called = ok; });
    EXPECT_TRUE(called);
}

TEST_F(Social, AScoreIsStoredOnlyWhenHigherThanTheOneKept) {
    SocialManager* social = SignedIn();
    const std::string board = social->leaderboardIDs[Leaderboards::Score];
    std::vector<bool> answers;
    // The stored score runs 120, 120, 120, 300: the 80 and the repeated 120 change nothing, yet
    // each report is still answered with true.
    for (const int score : {120, 80, 120, 300}) {
        social->ReportScore(Leaderboards::Score, score, [&](bool ok) { answers.push_back(ok); });
        if (score == 80) {
            EXPECT_EQ(social->client()->UserScore(board), 120);
        }
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));
    GameServicesClient reread(File());
    reread.Activate();
    EXPECT_EQ(reread.UserScore(board), 300);
    // Four reports leave one entry for the player, not one per report.
    EXPECT_EQ(reread.LoadScores(board, GameServicesClient::UserScope::Global).size(), 1u);
}

TEST_F(Social, ScoresLoadBestFirstWithFriendsAndThePlayerInTheFriendList) {
    const std::string board = GameConfig{}.leaderboardIds.at("Score");
    nlohmann::json file = {{"user", {{"id", "me"}, {"name", "Me"}, {"signedIn", true}}},
                           {"friends", {"ann", "bob"}},
                           {"leaderboards",
                            {{board,
                              {{{"id", "zed"}, {"name", "Zed"}, {"score", 900}},
                               {{"id", "bob"}, {"name", "Bob"}, {"score", 150}},
                               {{"id", "me"}, {"name", "Me"}, {"score", 400}},
                               {{"id", "ann"}, {"name", "Ann"}, {"score", 150}},
                               {{"name", "no id"}, {"score", 5}},
                               {{"id", "bad"}, {"score", "lots"}}}}}}};
    ASSERT_TRUE(WriteFileAtomic(File(), file.dump()));
    SocialManager* social = MakeManager();
    ASSERT_TRUE(social->IsSignedIn());
    social->SetupScores();
    auto names = [](const std::vector<FriendScore>& list) {
        std::vector<std::string> out;
        for (const auto& s : list) out.push_back(s.name + ":" + std::to_string(s.score) + (s.isLocalUser ? "*" : ""));
        return out;
    };
    EXPECT_EQ(names(social->globalScores), (std::vector<std::string>{"Zed:900", "Me:400*", "Ann:150", "Bob:150"}));
    EXPECT_EQ(names(social->friendScores), (std::vector<std::string>{"Me:400*", "Ann:150", "Bob:150"}));
}

TEST_F(Social, ADamagedProfileIsSetAsideAndANewOneBegins) {
    ASSERT_TRUE(WriteFileAtomic(File(), "{\"user\": {\"id\""));
    // Capture starts before the manager is made, because the damaged file is read and logged
    // during creation.
    LogCapture log;
    SocialManager* social = MakeManager();
    EXPECT_FALSE(social->IsSignedIn());
    EXPECT_TRUE(log.Contains(LogLevel::Error, GameServicesClient::FILE_NAME));
    // The unreadable text is kept byte for byte under the .bad name, so starting a new profile
    // does not destroy it.
    EXPECT_EQ(*ReadFile(File() + ".bad"), "{\"user\": {\"id\"");
    social->Authenticate({});
    EXPECT_TRUE(social->IsSignedIn());
}

TEST_F(Social, OpeningAPlatformScreenSignsInFirst) {
    SocialManager* social = MakeManager();
    int leaderboards = 0, achievements = 0;
    SocialManager::OnLeaderboardScreenRequested.Add([&] { ++leaderboards; }, this);
    SocialManager::OnAchievementsScreenRequested.Add([&] { ++achievements; }, this);
    social->ShowLeaderboard();
    EXPECT_TRUE(social->IsSignedIn());
    social->ShowAchievements();
    social->ShowLeaderboard();
    EXPECT_EQ(leaderboards, 2);
    EXPECT_EQ(achievements, 1);
    SocialManager::OnLeaderboardScreenRequested.RemoveOwner(this);
    SocialManager::OnAchievementsScreenRequested.RemoveOwner(this);
}

// Load returns a configuration by value, so this test needs neither the engine fixture nor the
// shared configuration.
TEST(SocialConfig, BadIdsFallBackAloneWithALogLine) {
    testing::TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.File("config.json"),
                                R"({"achievementIds": {"Whoops": "short", "Zapkin": "ABCDEFGHIJ12345678", "Nobody": "x"},
                                    "leaderboardIds": "Score"})"));
    LogCapture log;
    const GameConfig config = GameConfig::Load(dir.File("config.json"));
    // A refused id takes its own default while Zapkin beside it keeps the value from the file. An
    // unknown name is dropped, and a table of the wrong JSON type falls back whole.
    EXPECT_EQ(config.achievementIds.at("Whoops"), GameConfig{}.achievementIds.at("Whoops"));
    EXPECT_EQ(config.achievementIds.at("Zapkin"), "ABCDEFGHIJ12345678");
    EXPECT_FALSE(config.achievementIds.contains("Nobody"));
    EXPECT_EQ(config.leaderboardIds, GameConfig{}.leaderboardIds);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Whoops"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nobody"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "leaderboardIds"));
}

class SocialCollector : public testing::RewardTest {};

TEST_F(SocialCollector, UnlockingACharacterReportsCollectorProgress) {
    GameConfig::Reload();
    auto* social = Create("SocialManager")->AddComponent<SocialManager>();
    social->Authenticate({});
    Step();
    unlocks->Unlock(Reward("C_000001"));
    // Any progress above zero will do, so the test does not depend on how many characters the
    // catalogue holds.
    EXPECT_GT(social->client()->AchievementProgress(social->achievementIDs[Achievements::Collector]), 0.0);
    EXPECT_EQ(social->requestedAchievements.back(), Achievements::Collector);
}

}  // namespace
}  // namespace zk
