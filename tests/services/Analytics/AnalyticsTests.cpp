/*
 * Checks what the analytics manager reports by reading back the file its client writes, one JSON
 * object per line. The main fixture creates the manager, waits for the dependency check that runs
 * on a worker, and steps a frame so that reporting is switched on before the test body starts.
 * Tests then call a report, or trigger it through ads, levels or unlocks, and compare the lines
 * added, usually with the start-up events filtered out. The fixtures further down create the
 * manager inside the test, to cover a failed check, reports made too early, and unlocks from the
 * reward catalogue.
 */
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/UiSystem.h"
#include "services/AdSettings.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/CloudMessagingManager.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

namespace zk {
namespace {

/// Every line of the analytics sink that names an event, in order.
std::vector<nlohmann::json> SinkEvents(const std::string& dataDir) {
    std::vector<nlohmann::json> events;
    const auto text = ReadFile(JoinPath(dataDir, AnalyticsClient::FILE_NAME));
    // A missing file counts as no events, so callers see an empty list and not an error.
    if (!text) return events;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // Parsing throws on a malformed or empty line, so a damaged sink fails the test instead of
        // being skipped over.
        auto json = nlohmann::json::parse(line);
        if (json.contains("event")) events.push_back(std::move(json));
    }
    return events;
}

// Reads the whole file again on each call, so the result is a snapshot: call it after the report
// under test, not before.
std::vector<nlohmann::json> SinkEventsNamed(const std::string& dataDir, const std::string& name) {
    std::vector<nlohmann::json> named;
    for (auto& e : SinkEvents(dataDir))
        if (e["event"] == name) named.push_back(e);
    return named;
}

class Analytics : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        analytics = Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        ASSERT_NE(analytics->client(), nullptr);
        // The check ends on a worker thread, so wait for it first and then run a frame. Without
        // the wait a single step could come too early and IsInitialized would still be false. A
        // failed assertion here keeps the test body from running.
        analytics->client()->WaitForDependencyCheck();
        Step();
        ASSERT_TRUE(analytics->IsInitialized());
    }

    /// The events written after the start-up ones.
    std::vector<nlohmann::json> Written() {
        auto all = SinkEvents(dataDir());
        // Filters by name and keeps the order of the rest, so index 0 is the first event a test
        // caused itself. A test about the start-up events has to use SinkEvents instead.
        std::erase_if(all, [](const nlohmann::json& e) { return e["event"] == "app_launch" || e["event"] == "FCM_token"; });
        return all;
    }

    AnalyticsManager* analytics = nullptr;
};

TEST_F(Analytics, StartUpSendsTheLaunchWithTheVersionThenThePushToken) {
    const auto events = SinkEvents(dataDir());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "app_launch");
    EXPECT_EQ(events[0]["parameters"]["app_version"], Application::version());
    EXPECT_EQ(events[0]["user_id"], AnalyticsManager::USER_ID);
    EXPECT_EQ(events[1]["event"], "FCM_token");
    // Only the length of the token is checked, not its content.
    EXPECT_EQ(events[1]["parameters"]["fcm_token"].get<std::string>().size(), PushMessagingClient::TOKEN_LENGTH);
    // The fixture adds no messaging manager of its own, yet one must exist by the time start-up is
    // done.
    ASSERT_NE(CloudMessagingManager::instance, nullptr);
    EXPECT_TRUE(CloudMessagingManager::instance->pushSetUp);
}

TEST_F(Analytics, EachReportBecomesItsEventWithParametersInOrderAndKind) {
    // Pairs one report call with the event it should write, given as JSON text so that numbers and
    // strings stay distinct.
    struct Case {
        std::function<void(AnalyticsManager&)> report;
        const char* expected;
    };
    // Two conversions recur in the table. A success flag becomes the text Finished or Failed, and
    // a Currency becomes one string of its four amounts in the order green, yellow, red,
    // universal, so 40 red reads (0,0,40,0).
    const std::vector<Case> cases{
        {[](AnalyticsManager& a) { a.GameStart(1, BatteryState::Yellow); },
         R"j({"event":"gameplay_begin","parameters":{"attempt_number":1,"battery_state":"Yellow"}})j"},
        {[](AnalyticsManager& a) { a.Equip("Ice Spark", "Pinball"); },
         R"j({"event":"equip","parameters":{"equipped_from":"Pinball","item_name":"Ice Spark"}})j"},
        {[](AnalyticsManager& a) { a.DiedToObstacle("Sheet 12"); }, R"j({"event":"died","parameters":{"cause":"Sheet 12"}})j"},
        {[](AnalyticsManager& a) { a.DiedToScreen(); }, R"j({"event":"died","parameters":{"cause":"offscreen"}})j"},
        {[](AnalyticsManager& a) { a.ShareGameplay(321); }, R"j({"event":"share_gameplay","parameters":{"score_value":321}})j"},
        {[](AnalyticsManager& a) { a.ClaimWheel(Currency(0, 0, 40, 0)); },
         R"j({"event":"wheel_claim","parameters":{"amount_earned":"(0,0,40,0)"}})j"},
        {[](AnalyticsManager& a) { a.AdWheel(false); }, R"j({"event":"wheel_ad","parameters":{"if_succeeded":"Failed"}})j"},
        {[](AnalyticsManager& a) { a.AdResetPinball(true); },
         R"j({"event":"pinball_reset_ad","parameters":{"if_succeeded":"Finished"}})j"},
        {[](AnalyticsManager& a) { a.PresentRevive(2); }, R"j({"event":"revive_present_attempt","parameters":{"attempt_number":2}})j"},
        {[](AnalyticsManager& a) { a.PopupPresent("RateUs"); }, R"j({"event":"popup_present","parameters":{"popup_type":"RateUs"}})j"},
        {[](AnalyticsManager& a) { a.VirtualPurchaseStep("Menu Open"); },
         R"j({"event":"virtual_purchase","parameters":{"step":"Menu Open"}})j"},
        {[](AnalyticsManager& a) { a.MoreGamesOpen("Main Menu"); },
         R"j({"event":"more_games_open","parameters":{"navigation_source":"Main Menu"}})j"},
        {[](AnalyticsManager& a) { a.LogAnalyticsEvent("social_youtube"); }, R"j({"event":"social_youtube","parameters":{}})j"},
    };
    for (const Case& c : cases) {
        const size_t before = Written().size();
        c.report(*analytics);
        auto written = Written();
        // Greater and not equal, because a report may write more than one event; only its first is
        // compared. This also guards the index used next.
        ASSERT_GT(written.size(), before) << c.expected;
        // The count before the report is the index of the first event it added: with three events
        // already there, index 3 is the new one.
        nlohmann::json last = written[before];
        const nlohmann::json expected = nlohmann::json::parse(c.expected);
        EXPECT_EQ(last["event"], expected["event"]);
        // A number never equals a string here, so the kind of each value is checked too. Key order
        // is not, since this JSON type sorts its keys; the test on the raw text looks at that.
        EXPECT_EQ(last["parameters"], expected["parameters"]) << c.expected;
    }
}

TEST_F(Analytics, ParametersKeepTheOrderTheyAreSentIn) {
    analytics->EndPinball("Green", "Wizard Hat");
    // The raw text is searched because parsing would sort the keys and lose the order in which
    // they were written.
    const auto text = ReadFile(JoinPath(dataDir(), AnalyticsClient::FILE_NAME));
    ASSERT_TRUE(text);
    const auto caseAt = text->find("\"case_type\"");
    const auto itemAt = text->find("\"item_reward\"");
    const auto timeAt = text->find("\"time_spent\"");
    // Checking the last key covers all three. A missing key yields npos, the largest possible
    // position, so if either of the other two were absent one of the comparisons below would fail.
    ASSERT_NE(timeAt, std::string::npos);
    EXPECT_LT(caseAt, itemAt);
    EXPECT_LT(itemAt, timeAt);
}

TEST_F(Analytics, CurrencyIsSplitIntoOneEventPerColourAboveZero) {
    analytics->EarnCurrency("Pinball Duplicate", Currency(0, 12, 0, 3));
    // Amounts of zero or less are left out: the earning above gives two events, 12 yellow and 3
    // universal, and this one gives only the 7 red, which makes three in all.
    analytics->SpendCurrency("Skin", Currency(-5, 0, 7, 0));
    const auto written = Written();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["parameters"],
              nlohmann::json::parse(R"j({"currency_type":"Yellow","amount":12,"acquired_from":"Pinball Duplicate"})j"));
    EXPECT_EQ(written[1]["parameters"],
              nlohmann::json::parse(R"j({"currency_type":"Universal","amount":3,"acquired_from":"Pinball Duplicate"})j"));
    EXPECT_EQ(written[2]["event"], "spend_currency");
    // Spending names its purpose under spentOn, where earning uses acquired_from.
    EXPECT_EQ(written[2]["parameters"], nlohmann::json::parse(R"j({"currency_type":"Red","amount":7,"spentOn":"Skin"})j"));
}

TEST_F(Analytics, PinballBeginAlsoReportsTheSpendAndTheEndItsTime) {
    analytics->StartPinball("Yellow", Currency(0, 30, 0, 5));
    StepSeconds(2.0f);
    analytics->EndPinball("Yellow", "Top Hat");
    const auto written = Written();
    // One begin event, one spend event each for the 30 yellow and the 5 universal, then the end
    // event.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0]["parameters"], nlohmann::json::parse(R"j({"case_type":"Yellow","currency_spent":"(0,30,0,5)"})j"));
    EXPECT_EQ(written[1]["parameters"]["spentOn"], "Pinball");
    EXPECT_EQ(written[2]["parameters"]["currency_type"], "Universal");
    // The tolerance allows for the step being made of whole frames.
    EXPECT_NEAR(written[3]["parameters"]["time_spent"].get<double>(), 2.0, 0.05);
}

TEST_F(Analytics, GameEndLeavesTheScoreOutAndReportsTheRunsCoins) {
    // The start and the end of a game switch coin tracking on this manager, so it has to exist
    // before the first report.
    auto* currency = Create("CurrencyManager")->AddComponent<CurrencyManager>();
    analytics->GameStart(0, "Green");
    EXPECT_TRUE(currency->isTrackingGameplay);
    // Set by hand in place of coins picked up during a run.
    currency->gameplayCurrency = Currency(4, 0, 0, 0);
    analytics->GameEnd(1, 777, "Cube");
    EXPECT_FALSE(currency->isTrackingGameplay);
    const auto written = Written();
    ASSERT_EQ(written.size(), 3u);
    // The whole parameter object is compared, so the score of 777 passed in would fail this if it
    // were written.
    EXPECT_EQ(written[1]["parameters"], nlohmann::json::parse(R"j({"number_of_continues":1,"character_name":"Cube"})j"));
    EXPECT_EQ(written[2]["parameters"], nlohmann::json::parse(R"j({"currency_type":"Green","amount":4,"acquired_from":"Gameplay"})j"));
}

TEST_F(Analytics, TutorialCompletionTimeCountsFromIntroOrFromTheStart) {
    StepSeconds(1.0f);
    analytics->TutorialStep(TutorialStep::Complete);
    // Read without a step after the report, so it is the same clock value the report used and the
    // tolerance can be tiny.
    const double sinceStart = Time::time();
    StepSeconds(1.0f);
    analytics->TutorialStep(TutorialStep::Intro);
    StepSeconds(3.0f);
    analytics->TutorialStep(TutorialStep::Pinball);
    // Intro came about 2 seconds in and this comes about 5 seconds in, so the reported time is 3
    // and not 5. The Pinball step in between does not restart the count.
    analytics->TutorialStep(TutorialStep::Complete);
    const auto written = Written();
    ASSERT_EQ(written.size(), 4u);
    EXPECT_NEAR(written[0]["parameters"]["completion_time"].get<double>(), sinceStart, 1e-6);
    EXPECT_EQ(written[1]["parameters"], nlohmann::json::parse(R"j({"step":"Intro"})j"));
    EXPECT_EQ(written[2]["parameters"], nlohmann::json::parse(R"j({"step":"Pinball"})j"));
    EXPECT_EQ(written[3]["parameters"]["step"], "Complete");
    EXPECT_NEAR(written[3]["parameters"]["completion_time"].get<double>(), 3.0, 0.05);
}

TEST_F(Analytics, AdDurationAccumulatesOverTheRunAndIsCapped) {
    // An end without any begin is still written, with a duration of zero.
    analytics->EndAd(true);
    for (int i = 0; i < 2; ++i) {
        analytics->BeginAd("rewarded");
        StepSeconds(30.0f);
        // The first ad succeeds and the second fails, yet both add their time: the durations read
        // 30 and then 60.
        analytics->EndAd(i == 0);
    }
    analytics->BeginAd("rewarded");
    // Brings the sum to about 180 seconds, which is reported as the maximum instead.
    StepSeconds(120.0f);
    analytics->EndAd(true);
    const auto ends = SinkEventsNamed(dataDir(), "ad_end");
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_DOUBLE_EQ(ends[0]["parameters"]["duration"].get<double>(), 0.0);
    EXPECT_NEAR(ends[1]["parameters"]["duration"].get<double>(), 30.0, 0.05);
    EXPECT_EQ(ends[1]["parameters"]["if_succeeded"], "Finished");
    EXPECT_NEAR(ends[2]["parameters"]["duration"].get<double>(), 60.0, 0.05);
    EXPECT_EQ(ends[2]["parameters"]["if_succeeded"], "Failed");
    EXPECT_DOUBLE_EQ(ends[3]["parameters"]["duration"].get<double>(), AnalyticsManager::MAX_AD_DURATION);
}

TEST_F(Analytics, ARewardedAdWatchedThroughTheAdsManagerReportsItsBeginAndItsLength) {
    // The ad overlay is shown through the UI system, which the base fixture of these tests does
    // not install here.
    UiSystem::Install(engine());
    AdSettings::Current() = AdSettings{};
    auto* ads = Create("AdsManager")->AddComponent<AdsManager>();
    StepSeconds(1.0f);
    ASSERT_TRUE(ads->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG));
    // What every screen's ad callback does.
    ads->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, [this](bool validated) { analytics->EndAd(validated); });
    // One second beyond the watch time, so the ad runs to its end and the callback has been
    // answered before the file is read.
    StepSeconds(AdSettings::Current().watchSeconds + 1.0f);

    const auto begins = SinkEventsNamed(dataDir(), "ad_begin");
    ASSERT_EQ(begins.size(), 1u);
    // The test never calls BeginAd, so this event comes from showing the ad. Only the end is
    // reported by the callback.
    EXPECT_EQ(begins[0]["parameters"]["ad_type"], AdsManager::REWARDED_VIDEO_TAG);
    const auto ends = SinkEventsNamed(dataDir(), "ad_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["parameters"]["if_succeeded"], "Finished");
    EXPECT_NEAR(ends[0]["parameters"]["duration"].get<double>(), AdSettings::Current().watchSeconds, 0.1);
}

TEST_F(Analytics, LevelsGainedAreReportedOneEach) {
    // The event is static and can be raised without a LevelManager object; the analytics manager
    // is listening from its start-up on.
    LevelManager::OnLevelledUp.Invoke(4);
    LevelManager::OnLevelledUp.Invoke(5);
    const auto written = Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["parameters"]["level"], 4);
    EXPECT_EQ(written[1]["parameters"]["level"], 5);
}

TEST_F(Analytics, AppCloseCarriesTheSecondsOpen) {
    StepSeconds(2.0f);
    // Called directly, with no frame before the clock is read below, so both use the same time.
    // The value follows unscaled time and so does not depend on the time scale.
    analytics->OnApplicationQuit();
    const auto closes = SinkEventsNamed(dataDir(), "app_close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_NEAR(closes[0]["parameters"]["time_open"].get<double>(), Time::unscaledTime(), 1e-6);
}

TEST_F(Analytics, ASecondManagerDestroysItselfAndTheFirstKeepsReporting) {
    auto* second = Create("AnalyticsManager 2")->AddComponent<AnalyticsManager>();
    // The duplicate removes itself during this step, so afterwards its pointer is compared but not
    // followed.
    Step();
    EXPECT_EQ(AnalyticsManager::instance, analytics);
    EXPECT_NE(second, analytics);
    analytics->DailyWheel();
    // Exactly one event shows that the duplicate left no second writer behind.
    EXPECT_EQ(SinkEventsNamed(dataDir(), "wheel_daily").size(), 1u);
}

// Leaves out the manager on purpose, so that a test can change the data path or report early
// before start-up has finished.
class AnalyticsOff : public testing::EngineTest {};

TEST_F(AnalyticsOff, AFailedCheckIsLoggedOnceAndEveryReportIsDropped) {
    // The path is shared by the whole process, so it is kept here and put back at the end for the
    // tests that follow.
    const std::string saved = Application::persistentDataPath();
    // A data directory that cannot exist: a folder inside a plain file.
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dataDir(), "plain file"), "x"));
    const std::string missing = JoinPath(JoinPath(dataDir(), "plain file"), "data");
    // Starts capturing before the manager exists, because the failure may be logged at any point
    // from its creation on.
    LogCapture log;
    Application::SetPersistentDataPath(missing);
    auto* analytics = Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    // Reported while the check may still be running; the calls after the steps cover the time when
    // it has failed. Neither leaves a trace.
    analytics->GameStart(0, "Red");
    analytics->client()->WaitForDependencyCheck();
    // More than one frame, so an error logged again each frame would push the count above one.
    Step(3);
    analytics->GameStart(0, "Red");
    analytics->LogAnalyticsEvent("tutorial_start");
    EXPECT_FALSE(analytics->IsInitialized());
    EXPECT_TRUE(analytics->recentEvents.empty());
    EXPECT_EQ(log.Count("Could not resolve all analytics dependencies: UnavailableMissing"), 1u);
    EXPECT_FALSE(ReadFile(JoinPath(missing, AnalyticsClient::FILE_NAME)));
    Application::SetPersistentDataPath(saved);
}

TEST_F(AnalyticsOff, ReportsBeforeTheManagerIsReadyAreNotQueuedForLater) {
    auto* analytics = Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    // Reported on the main thread before any frame ran the hand-over: at most the worker may already be done.
    const bool readyAlready = analytics->IsInitialized();
    analytics->ShareLocation("Messages");
    analytics->client()->WaitForDependencyCheck();
    Step();
    // The worker may win or lose the race, so the expected count depends on the state read
    // earlier. In the case where it was not ready, a report kept for later would show up as 1.
    EXPECT_EQ(SinkEventsNamed(dataDir(), "share_location").size(), readyAlready ? 1u : 0u);
    analytics->ShareLocation("Mail");
    // Looks at the last entry because the number before it can be 0 or 1.
    EXPECT_EQ(SinkEventsNamed(dataDir(), "share_location").back()["parameters"]["location_name"], "Mail");
}

// Uses the reward fixture for its catalogue and its unlock manager; analytics is created inside
// the test.
class AnalyticsUnlocks : public testing::RewardTest {};

TEST_F(AnalyticsUnlocks, UnlockingARewardOrABundleReportsItsEnglishName) {
    auto* analytics = Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    analytics->client()->WaitForDependencyCheck();
    Step();
    // Nothing calls the analytics manager directly, so the event must follow from the unlock
    // itself.
    unlocks->Unlock(Reward("A_1"));
    const auto events = SinkEventsNamed(dataDir(), "unlock");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["parameters"]["item_name"], Reward("A_1").GetEnglishRewardName());
}

}  // namespace
}  // namespace zk
