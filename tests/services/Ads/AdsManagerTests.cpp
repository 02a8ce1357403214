/*
 * Runs the ads manager against its local ad network frame by frame and checks what the caller and
 * the player get: ad readiness, the overlay, the answer to the callback, the time scale and the
 * mute requests. The fixture resets the shared ad settings, adds a scripted finger and the UI
 * system, and records mute requests; a test then changes settings if it needs to, calls Start and
 * steps the engine. Answers to a show arrive in a later frame and not inside the call, so tests
 * step before they read the recorded answers. Game time stands still while an ad is up, so
 * progress during an ad is measured in real time.
 */
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "services/AdNetwork.h"
#include "services/AdSettings.h"
#include "services/AdsManager.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zk::testing {
namespace {

/// Presses a finger at the start of a frame, as the window would.
class Finger : public EngineSystem {
public:
    std::optional<Vec2> down, up;
    // Each stored position is cleared once sent, so one assignment gives one touch event and not
    // one per frame. Down goes out before up, which keeps a press in order even if both are set
    // for the same frame.
    void BeforeUpdate() override {
        if (down) Input::FingerDown(0, *down);
        if (up) Input::FingerUp(0, *up);
        down.reset();
        up.reset();
    }
};

class Ads : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The settings are one shared object, so a fill changed by one test would reach the next
        // without this reset and the one in TearDown.
        AdSettings::Current() = AdSettings{};
        // The engine takes ownership; the raw pointer kept here is only for setting the next
        // touch.
        finger = engine().AddSystem(std::make_unique<Finger>());
        UiSystem::Install(engine());
        // One letter is added per request, so the string keeps both order and repeats: one ad
        // heard once reads Mu, heard twice MMuu.
        muteListener = AdsManager::OnMusicMuteRequested.Add([this](bool m) { mutes += m ? "M" : "u"; });
    }
    void TearDown() override {
        // The listener captures this fixture while the event is static, so leaving it registered
        // would let a later request write into a destroyed object.
        AdsManager::OnMusicMuteRequested.Remove(muteListener);
        EngineTest::TearDown();
        AdSettings::Current() = AdSettings{};
    }
    // No frame has run when this returns, so nothing is loaded yet. Settings such as the fill are
    // changed before the call so that the first load already sees them.
    AdsManager& Start() {
        manager = Create("Managers")->AddComponent<AdsManager>();
        return *manager;
    }
    // Needs Start first, because the manager pointer is null until then.
    LocalAdNetwork& network() { return *manager->network(); }
    /// Taps the centre of the overlay's close button.
    void TapClose() {
        ASSERT_NE(network().closeButton(), nullptr);
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (10,10) and
        // (30,50) give (20,30).
        const auto c = RectOf(network().closeButton()->gameObject()).GetWorldCorners();
        const Vec2 centre{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        finger->down = centre;
        // Press and release go out in separate frames, and the extra frames after the release let
        // the close take effect before the test reads its results.
        Step();
        finger->up = centre;
        Step(3);
    }
    // Appends instead of overwriting, so a list with one entry also proves that the callback ran
    // only once.
    std::function<void(bool)> Recorder() {
        return [this](bool v) { answers.push_back(v); };
    }

    Finger* finger = nullptr;
    AdsManager* manager = nullptr;
    std::vector<bool> answers;
    std::string mutes;
    ListenerId muteListener = 0;
};

TEST_F(Ads, ARewardedAdIsReadyShortlyAfterStart) {
    Start();
    EXPECT_FALSE(manager->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG));
    StepSeconds(1.0f);
    EXPECT_TRUE(manager->hasInitialized);
    EXPECT_TRUE(manager->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG));
    EXPECT_TRUE(manager->InterstitialAdReady());
}

TEST_F(Ads, WatchingToTheEndEarnsTheRewardOnceWhileGameTimeStandsStill) {
    Start();
    StepSeconds(1.0f);
    manager->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, Recorder());
    Step(2);
    ASSERT_TRUE(network().showing());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(mutes, "M");
    EXPECT_FALSE(manager->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG)) << "the shown ad is used up";
    // Taken after the pause has begun. With a scale of zero nothing is added to game time, so the
    // later comparison can be exact.
    const double gameTime = Time::time();
    // Stops one second short of the end. With a watch time of 5 this waits 4 seconds, and the next
    // wait of 1.5 carries on to about 5.5, past the finish.
    StepSeconds(AdSettings::Current().watchSeconds - 1.0f);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Time::time(), gameTime);
    StepSeconds(1.5f);
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(mutes, "Mu");
    EXPECT_EQ(manager->currentRewardCallback, nullptr);
    // The next ad is loaded 3 s (game time) after the close.
    StepSeconds(2.5f);
    // About half a second had already passed since the close, so this is roughly 3 seconds after
    // it: the reload is only just due and its loading still takes time.
    EXPECT_FALSE(manager->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG));
    StepSeconds(1.5f);
    EXPECT_TRUE(manager->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG));
}

TEST_F(Ads, ClosingEarlyAnswersFalseAndTouchesBehindTheAdAreTaken) {
    Start();
    StepSeconds(1.0f);
    manager->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, Recorder());
    Step(2);
    StepSeconds(1.0f);
    TapClose();
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The wait outlasts the rest of the ad, so a countdown that kept running after the close would
    // add a second answer here.
    StepSeconds(6.0f);
    EXPECT_EQ(answers.size(), 1u) << "no late reward after the close";
}

TEST_F(Ads, TheOverlayCountsDownInRealTimeAndTakesEveryTouch) {
    Start();
    StepSeconds(1.0f);
    manager->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, Recorder());
    Step(2);
    GameObject* countdown = network().gameObject().FindDeep("Countdown");
    ASSERT_NE(countdown, nullptr);
    auto* text = countdown->GetComponent<Text>();
    EXPECT_EQ(text->text(), "5");
    // After 2.1 of 5 seconds 2.9 remain and the text shows 3, so the remainder is rounded up.
    // Stopping off the whole second keeps a frame more or less from changing the digit.
    StepSeconds(2.1f);
    EXPECT_EQ(text->text(), "3");
    // A touch anywhere on the screen lands on the ad, never on the game.
    for (Vec2 p : {Vec2(10, 10), Vec2(270, 480), Vec2(530, 950)}) EXPECT_NE(UiSystem::current()->Raycast(p), nullptr);
    StepSeconds(3.0f);
    EXPECT_EQ(network().gameObject().FindDeep("Countdown"), nullptr) << "the overlay is gone after the ad";
    EXPECT_EQ(UiSystem::current()->Raycast({270, 480}), nullptr);
}

TEST_F(Ads, NoFillMeansNoOfferAndAShowAnswersFalseWhileLoadsRetryEveryThreeSeconds) {
    AdSettings::Current().fill = AdFill::Never;
    Start();
    StepSeconds(1.0f);
    EXPECT_FALSE(manager->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG));
    // The first loads have already started, so later counts are relative to this. A retry round
    // adds two, giving plus 2 and then plus 4.
    const int started = network().loadsStarted();
    StepSeconds(3.0f);
    EXPECT_EQ(network().loadsStarted(), started + 2) << "one retry of each unit";
    StepSeconds(3.5f);
    EXPECT_EQ(network().loadsStarted(), started + 4);

    manager->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, Recorder());
    Step(2);
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(answers, std::vector<bool>{false});
    // A failed show must neither pause nor mute, since no close would follow to undo it.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(mutes, "");
}

TEST_F(Ads, AShowBeforeTheNetworkHasStartedAnswersFalse) {
    Start();
    manager->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, Recorder());
    EXPECT_TRUE(answers.empty()) << "never during the call";
    Step(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(network().showing());
}

TEST_F(Ads, AFlakyNetworkFailsTheFirstLoadAndServesTheRetry) {
    AdSettings::Current().fill = AdFill::Flaky;
    Start();
    StepSeconds(1.0f);
    EXPECT_FALSE(manager->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG));
    StepSeconds(3.5f);  // the retry 3 s after the failure, then half a second of loading
    EXPECT_TRUE(manager->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG));
}

TEST_F(Ads, ASecondRequestReplacesTheFirstCallback) {
    Start();
    StepSeconds(1.0f);
    int first = 0;
    // Both requests fall in the same frame and the manager holds a single callback, so this one is
    // overwritten before any answer is due.
    manager->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, [&](bool) { ++first; });
    manager->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, Recorder());
    StepSeconds(AdSettings::Current().watchSeconds + 1.0f);
    EXPECT_EQ(first, 0);
    // The second show found the first ad on screen and failed; the pending one is the second caller's.
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Ads, AfterTheDelayedReinitialisationEveryEventCountsTwiceButTheCallerHearsOnce) {
    Start();
    // Long enough for the delayed second initialisation to have run. From then on a single show or
    // close is handled twice, which is why the mute requests come in pairs.
    StepSeconds(10.5f);
    ASSERT_TRUE(manager->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG));
    // Half speed tells the two possible behaviours apart: putting back the old scale would give
    // 0.5, while the close is expected to give 1.
    Time::SetTimeScale(0.5f);
    manager->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, Recorder());
    Step(2);
    StepSeconds(1.0f);
    const int requests = network().loadRequests();
    TapClose();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Time::timeScale(), 1.0f) << "closing restores full speed whatever was set before";
    EXPECT_EQ(mutes, "MMuu");
    const int started = network().loadsStarted();
    StepSeconds(3.2f);
    EXPECT_EQ(network().loadRequests(), requests + 2) << "two reloads scheduled";
    EXPECT_EQ(network().loadsStarted(), started + 1) << "which the network serves as one";
}

TEST_F(Ads, TheUserIdIsSetOnceThePlayerIdIsKnown) {
    Start();
    StepSeconds(1.0f);
    EXPECT_FALSE(manager->hasSetUserId);
    Prefs::SetString("playerId", "player-42");
    manager->ShowInterstitialAd(AdsManager::VIDEO_INTERSTITIAL_TAG);
    // Holds right after the show request, without a frame in between.
    EXPECT_TRUE(manager->hasSetUserId);
    EXPECT_EQ(network().userId(), "player-42");
    EXPECT_EQ(manager->currentInterstitialPlacement, AdsManager::VIDEO_INTERSTITIAL_TAG);
    Step(2);
    EXPECT_TRUE(network().showing());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    StepSeconds(AdSettings::Current().watchSeconds + 0.5f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Ads, ASecondManagerDestroysItself) {
    Start();
    AdsManager* second = Create("More")->AddComponent<AdsManager>();
    (void)second;
    // The second manager goes with its whole object, not just the component, so its pointer must
    // not be used after this step.
    Step();
    EXPECT_EQ(AdsManager::instance, manager);
    EXPECT_EQ(scene().Find("More"), nullptr);
}

TEST(AdSettingsParsing, KnowsTheThreeFills) {
    AdFill f = AdFill::Always;
    EXPECT_TRUE(AdSettings::ParseFill("never", f));
    EXPECT_EQ(f, AdFill::Never);
    EXPECT_TRUE(AdSettings::ParseFill("flaky", f));
    EXPECT_EQ(f, AdFill::Flaky);
    // An unknown word returns false and leaves the output alone; f still holds Flaky from the call
    // before.
    EXPECT_FALSE(AdSettings::ParseFill("sometimes", f));
    EXPECT_EQ(f, AdFill::Flaky);
}

}  // namespace
}  // namespace zk::testing
