/*
 * Checks how friends' scores reach the player, as markers placed in the run and as rows in the
 * leaderboard list. A test writes a game-services profile into the data directory, creates the
 * social manager, and then builds the markers or the list and steps so that they pick up its
 * scores. The profile and the saved high score therefore have to be in place before those objects
 * are made. The leaderboard fixture extends the friends fixture and fills the board with generated
 * players.
 */
#include "customisation/CharacterManager.h"
#include "platform/core/FileUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "run/FriendReward.h"
#include "run/FriendRewardManager.h"
#include "run/LeaderboardEntryPrefab.h"
#include "run/LeaderboardUI.h"
#include "services/GameConfig.h"
#include "services/SocialManager.h"
#include "shell/BackButtonHandler.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zk {
namespace {

/// A save, the small catalogue and a game-services profile written from `board` (id, name, score).
class Friends : public testing::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // Reloaded here and again after the base teardown, so that configuration loaded for one
        // test does not carry over into the next.
        GameConfig::Reload();
        UiSystem::Install(engine());
    }
    void TearDown() override {
        RewardTest::TearDown();
        GameConfig::Reload();
    }
    // The player always has the id me, so a board row with that id is the player's own. Call this
    // before creating the social manager.
    void WriteProfile(bool signedIn, const std::vector<std::tuple<std::string, std::string, int>>& board,
                      const std::vector<std::string>& friends) {
        // Made an array explicitly: with no rows it is written as an empty list, where a default
        // value would be written as null.
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& [id, name, score] : board) entries.push_back({{"id", id}, {"name", name}, {"score", score}});
        const nlohmann::json file = {{"user", {{"id", "me"}, {"name", "Me"}, {"signedIn", signedIn}}},
                                     {"friends", friends},
                                     {"leaderboards", {{GameConfig{}.leaderboardIds.at("Score"), entries}}}};
        ASSERT_TRUE(WriteFileAtomic(JoinPath(dataDir(), GameServicesClient::FILE_NAME), file.dump()));
    }
    // The social manager is created first because the markers are made from its scores. Markers
    // reflect the state at this one step, so set the high score beforehand.
    FriendRewardManager* MakeMarkers() {
        social = Create("SocialManager")->AddComponent<SocialManager>();
        auto* manager = Create("Friend Rewards")->AddComponent<FriendRewardManager>();
        Step();
        return manager;
    }
    // Turns a marker into name, score and height, for instance High Score 70 @210. The height is
    // cut to a whole number.
    static std::vector<std::string> Describe(const FriendRewardManager& manager) {
        std::vector<std::string> out;
        for (const FriendReward* m : manager.markers)
            out.push_back(m->friendName->text() + " " + m->scoreText->text() + " @" +
                          std::to_string(static_cast<int>(m->transform().position().y)));
        return out;
    }
    SocialManager* social = nullptr;
};

TEST_F(Friends, ASignedInPlayerSeesOneMarkerPerFriendsScoreInTheListsOrderAtThreeTimesTheScore) {
    WriteProfile(true, {{"ann", "Ann", 150}, {"zed", "Zed", 9000}, {"me", "Me", 400}, {"bob", "Bob", 12345}}, {"ann", "bob"});
    // Differs from the 400 on the board. The expected texts are built from the social manager's
    // own list, so this test does not decide which of the two counts. Ann's 150 gives Ann 150
    // @450.
    data().player_highScore = 500;
    const auto* manager = MakeMarkers();
    std::vector<std::string> expected;
    for (const FriendScore& f : social->friendScores)
        expected.push_back((f.isLocalUser ? std::string("High Score") : f.name) + " " + FormatN0(f.score) + " @" +
                           std::to_string(f.score * 3));
    ASSERT_EQ(expected.size(), 3u) << "Ann, Bob and the player's own entry; Zed is no friend";
    EXPECT_EQ(Describe(*manager), expected);
    for (const FriendReward* m : manager->markers) {
        EXPECT_EQ(m->gameObject().tag(), FriendReward::TAG);
        EXPECT_TRUE(m->localCollider->isTrigger());
        // Compares two truth values, so it fails both when the player's marker lacks the special
        // colour and when a friend's marker has it.
        EXPECT_EQ(m->leftBar->color == m->localUserColor, m->FriendScore().isLocalUser);
    }
}

TEST_F(Friends, WithoutFriendsScoresOnlyASignedInPlayersOwnBestIsMarked) {
    struct Case {
        bool signedIn;
        int best;
        std::vector<std::string> markers;
    };
    const Case cases[] = {
        {false, 70, {}},  // signed out: no markers at all
        {true, 0, {}},    // no best to beat yet
        {true, 70, {"High Score 70 @210"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.signedIn << " " << c.best);
        // Gives each case a fresh engine and save. The first teardown ends the set-up made by the
        // test framework, and the framework's own teardown ends the last set-up made here.
        // Pointers from an earlier case are dead after this.
        TearDown();
        SetUp();
        WriteProfile(c.signedIn, {}, {});
        data().player_highScore = c.best;
        auto* manager = MakeMarkers();
        EXPECT_EQ(Describe(*manager), c.markers);
        // Set at the scene's start: a new best during the scene moves nothing.
        data().player_highScore = c.best + 50;
        Step(2);
        // In the last case the best is now 120, yet the marker must still read 70 at 210.
        EXPECT_EQ(Describe(*manager), c.markers);
        if (!c.markers.empty()) {
            EXPECT_EQ(manager->markers[0]->leftBar->color, manager->markers[0]->localUserColor);
        }
    }
}

TEST_F(Friends, AMissingHighScoreCharacterIsReplacedByTheCurrentOne) {
    Create("CharacterManager")->AddComponent<CharacterManager>();
    ASSERT_NE(CharacterManager::instance->currentCharacterObject, nullptr);
    // An id that matches no character, so setting up the player's own marker has to fall back and
    // also correct the save.
    data().player_highscore_character = "C_999999";
    social = Create("SocialManager")->AddComponent<SocialManager>();
    Step();
    ASSERT_FALSE(social->IsSignedIn());
    FriendScore own;
    own.isLocalUser = true;
    own.score = 20;
    // Setup is called directly with a hand-made score, so neither a profile nor the marker manager
    // is needed.
    FriendReward::Create(*Create("Marker"), 6.0f)->Setup(own);
    EXPECT_EQ(data().player_highscore_character.value_or(""), CharacterManager::instance->currentCharacterObject->unlockId);
}

TEST_F(Friends, TheHeroPassingAMarkerCelebratesOnce) {
    WriteProfile(true, {}, {});
    data().player_highScore = 20;
    auto* manager = MakeMarkers();
    ASSERT_EQ(manager->markers.size(), 1u);
    FriendReward* marker = manager->markers[0];
    GameObject* other = Create("Coin");
    auto* coin = other->AddComponent<SphereCollider>();
    // Called by hand, so no physics is involved. The same collider is used before and after it
    // gets the Player tag, which shows that the tag alone decides.
    marker->OnTriggerEnter(*coin);
    EXPECT_FALSE(marker->celebrated);
    other->SetTag("Player");
    marker->OnTriggerEnter(*coin);
    EXPECT_TRUE(marker->celebrated);
    // Long enough for both bars to have run empty.
    StepSeconds(4.5f);
    EXPECT_FLOAT_EQ(marker->leftBar->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(marker->rightBar->fillAmount, 0.0f);
}

class Leaderboard : public Friends {
protected:
    // Scores fall by one per row from 100000, so the loop index is the order on the board.
    // Everyone is listed as a friend, so nobody is filtered out. A rank outside the range, such as
    // -1, leaves the player off the board.
    LeaderboardUI* Open(int scores, int myRank) {
        std::vector<std::tuple<std::string, std::string, int>> board;
        std::vector<std::string> friends;
        for (int i = 0; i < scores; ++i) {
            const std::string id = i == myRank ? "me" : "p" + std::to_string(i);
            board.emplace_back(id, "P" + std::to_string(i), 100000 - i);
            friends.push_back(id);
        }
        WriteProfile(true, board, friends);
        social = Create("SocialManager")->AddComponent<SocialManager>();
        auto* ui = LeaderboardUI::Build(scene());
        Step();
        social->ShowLeaderboard();
        Step();
        return ui;
    }
};

TEST_F(Leaderboard, RowsComeTwentyFiveAtATimeWhenScrolledDownAndStopAtTwoHundredFifty) {
    LeaderboardUI* ui = Open(260, 3);
    ASSERT_TRUE(ui->isOpen());
    EXPECT_EQ(ui->entries.size(), 25u);
    ui->SpawnMore();  // still at the top: nothing more
    EXPECT_EQ(ui->entries.size(), 25u);
    std::vector<size_t> counts;
    // More turns than needed. The first reaches 50 and the ninth 250; the last three must add
    // nothing, although 260 scores exist.
    for (int i = 0; i < 12; ++i) {
        // Zero is the bottom of the list, which is the condition for more rows to be added.
        ui->leaderboardScrollbar->SetNormalizedPosition({0, 0});
        Step();
        ui->CheckSpawnMore();
        counts.push_back(ui->entries.size());
    }
    EXPECT_EQ(counts[0], 50u);
    EXPECT_EQ(counts[8], 250u);
    EXPECT_EQ(counts.back(), 250u);
    EXPECT_EQ(ui->entries[249]->rank->text(), "250");
}

TEST_F(Leaderboard, RowsAlternateAndThePlayersOwnRowTakesTheThirdColour) {
    LeaderboardUI* ui = Open(6, 2);
    ASSERT_EQ(ui->entries.size(), 6u);
    const auto& colors = ui->entries[0]->backgroundColors;
    for (size_t i = 0; i < ui->entries.size(); ++i) {
        const LeaderboardEntryPrefab* row = ui->entries[i];
        EXPECT_EQ(row->rank->text(), std::to_string(i + 1));
        // Row 0 takes colour 1, row 1 colour 0, row 2 is the player's and takes colour 2, and row
        // 3 goes on with colour 0, so the player's row does not shift the pattern.
        const Color expected = i == 2 ? colors[2] : colors[(i + 1) % 2];
        EXPECT_TRUE(row->background->color == expected) << i;
    }
    EXPECT_EQ(ui->entries[0]->score->text(), "100000");
    ui->GlobalLeaderboard();
    // The tab of the list on show cannot be pressed, while the other one can.
    EXPECT_FALSE(ui->global->interactable);
    EXPECT_TRUE(ui->friendTab->interactable);
}

TEST_F(Leaderboard, WithoutScoresTheListIsEmptyAndAchievementsShowTheirProgress) {
    LeaderboardUI* ui = Open(0, -1);
    EXPECT_TRUE(ui->entries.empty());
    social->ReportAchievement(Achievements::Collector, 40);
    social->ShowAchievements();
    Step();
    // The same rows now hold achievements, including those without any reported progress.
    ASSERT_EQ(ui->entries.size(), 9u);
    bool found = false;
    for (const auto* row : ui->entries)
        if (row->displayName->text() == "Collector") found = row->score->text() == "40";
    EXPECT_TRUE(found);
    ui->Close();
    EXPECT_FALSE(ui->isOpen());
}

TEST_F(Leaderboard, TheBackKeyClosesTheOpenList) {
    // Exists before the list opens, so that opening can make the list's close button the current
    // one.
    auto* back = Create("BackButtonHandler")->AddComponent<BackButtonHandler>();
    LeaderboardUI* ui = Open(3, 0);
    ASSERT_TRUE(ui->isOpen());
    EXPECT_EQ(back->currentBackButton(), ui->closeButton);
    // The result tells that the key was used. Closing must also withdraw the button, or the next
    // press would still aim at a closed list.
    EXPECT_TRUE(back->PressBack());
    EXPECT_FALSE(ui->isOpen());
    EXPECT_EQ(back->currentBackButton(), nullptr);
}

}  // namespace
}  // namespace zk
