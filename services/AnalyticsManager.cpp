/*
 * Turns calls from the game into named events with parameters and passes them to an
 * AnalyticsClient that it owns. Awake claims the singleton and subscribes to level-ups, OnEnable
 * starts the client's check, and a successful check runs InitializeAnalytics on the worker thread,
 * which opens the gate that LogAnalyticsEvent tests. Update then runs what the worker posted and
 * keeps the unlock subscriptions current. The report methods mostly go through LogAnalyticsEvent
 * to Send, which also keeps a short history in recentEvents; that history has no lock and belongs
 * to the main thread.
 */
#include "services/AnalyticsManager.h"

#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "economy/RewardBundle.h"
#include "economy/RewardObject.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "services/CloudMessagingManager.h"

#include <algorithm>

namespace zk {

namespace {
// Gives the if_succeeded parameter its text. A bool passed directly would pick the integral
// constructor of AnalyticsParameter and be stored as 1 or 0.
const char* Outcome(bool validated) { return validated ? "Finished" : "Failed"; }
}  // namespace

void AnalyticsManager::Awake() {
    if (!RegisterInstance()) return;
    // The flag is static and can outlive a manager, so a new one closes the gate until its own
    // client is ready.
    analyticsInitialized.store(false, std::memory_order_release);
    recentEvents.reserve(RECENT_EVENT_COUNT);
    if (SaveManager::instance && SaveManager::instance->saveData) ++SaveManager::instance->saveData->loginCount;
    // Stored before the check starts, so the worker thread can read it for the launch event
    // without calling Application.
    APP_VERSION = Application::version();
    // The second argument marks this object as the owner, which is what OnDestroy uses to remove
    // the handler before the captured pointer goes stale.
    LevelManager::OnLevelledUp.Add([this](int level) { LevelUp(level); }, this);
    // Push messaging comes with the analytics client, so its manager is made alongside this one.
    if (!CloudMessagingManager::instance) {
        if (Engine* engine = Engine::current())
            engine->scenes().persistentScene().CreateGameObject("CloudMessagingManager")->AddComponent<CloudMessagingManager>();
    }
}

void AnalyticsManager::OnEnable() {
    // Only the registered instance starts a check, and only once; enabling the object again keeps
    // the existing client.
    if (instance != this || checkStarted_) return;
    checkStarted_ = true;
    client_ = std::make_unique<AnalyticsClient>(Application::persistentDataPath());
    AnalyticsClient* client = client_.get();
    // The raw pointers stay valid because OnDestroy waits for this continuation before it frees
    // the client. On a failed check analyticsInitialized stays false, so LogAnalyticsEvent goes on
    // dropping reports.
    client->CheckAndFixDependenciesAsync([this, client](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            InitializeAnalytics();
            return;
        }
        const std::string name = DependencyStatusName(status);
        client->PostToMainThread([name] { Log::Error("Could not resolve all analytics dependencies: {}", name); });
    });
}

void AnalyticsManager::InitializeAnalytics() {
    // Runs on the client's worker thread: only the client and this manager's own fields are touched, and
    // the log lines and the push set-up are handed to the main thread.
    AnalyticsClient* client = client_.get();
    std::vector<std::string> progress;
    // Relaxed order is enough here: the release store to analyticsInitialized below makes this
    // pointer visible to a thread that reads the flag as true.
    analyticsApp.store(client->DefaultApp(), std::memory_order_relaxed);
    progress.emplace_back("Analytics: default app ready");
    // Must come before the user property and the launch event, since the client drops both while
    // collection is off.
    client->SetAnalyticsCollectionEnabled(true);
    progress.emplace_back("Analytics: collection enabled");
    client->SetUserProperty("sign_up_method", "Google");
    progress.emplace_back("Analytics: sign-up method set");
    // Set before the launch event so that its line already carries the user id.
    client->SetUserId(USER_ID);
    progress.emplace_back("Analytics: user id set");
    client->SetSessionTimeoutDuration(std::chrono::minutes(30));
    progress.emplace_back("Analytics: session time-out set");
    analyticsInitialized.store(true, std::memory_order_release);
    progress.emplace_back("Analytics: initialized");
    std::vector<AnalyticsParameter> launch{{"app_version", APP_VERSION}};
    // Calls the client directly instead of Send, because Send would change recentEvents from the
    // worker thread. The posted task below adds the same event to the history.
    client->LogEvent("app_launch", launch);
    progress.emplace_back("Analytics: app launch sent");
    client->RequestNotificationPermission();
    progress.emplace_back("Analytics: notification permission requested");
    client->PostToMainThread([this, progress = std::move(progress), launch = std::move(launch)]() mutable {
        for (const auto& line : progress) Log::Warning(line);
        if (recentEvents.size() >= RECENT_EVENT_COUNT) recentEvents.erase(recentEvents.begin());
        recentEvents.push_back({"app_launch", std::move(launch)});
        if (CloudMessagingManager::instance) CloudMessagingManager::instance->SetupPushMessaging();
    });
}

void AnalyticsManager::Update() {
    if (client_) client_->RunMainThreadTasks();
    FollowUnlocks();
}

void AnalyticsManager::FollowUnlocks() {
    UnlocksManager* unlocks = UnlocksManager::instance;
    if (unlocks == followedUnlocks_) return;
    // A null pointer is remembered as well, so an UnlocksManager that appears later differs from
    // it and gets subscribed to on the next Update. The comparison above keeps the handlers from
    // being added every frame.
    followedUnlocks_ = unlocks;
    if (!unlocks) return;
    unlocks->OnUnlocked.Add([this](const RewardObject&, const std::string& name) { Unlock(name); }, this);
    unlocks->OnBundleUnlocked.Add([this](const RewardBundle&, const std::string& name) { Unlock(name); }, this);
}

void AnalyticsManager::OnApplicationQuit() {
    if (instance != this) return;
    LogAnalyticsEvent("app_close", {{"time_open", static_cast<double>(Time::unscaledTime())}});
}

void AnalyticsManager::OnDestroy() {
    LevelManager::OnLevelledUp.RemoveOwner(this);
    // Handlers were added only to the manager in followedUnlocks_, so the current instance is
    // touched only if it is that same one.
    if (UnlocksManager::instance && UnlocksManager::instance == followedUnlocks_) {
        UnlocksManager::instance->OnUnlocked.RemoveOwner(this);
        UnlocksManager::instance->OnBundleUnlocked.RemoveOwner(this);
    }
    // The wait must come before the reset: the worker reads client_ in InitializeAnalytics, and
    // reset clears that pointer before it destroys the client. Tasks still queued are discarded
    // with the client.
    if (client_) client_->WaitForDependencyCheck();
    client_.reset();
    // Cleared after the wait, as the worker could otherwise set it again. A duplicate that never
    // registered leaves the flag of the live instance alone.
    if (instance == this) analyticsInitialized.store(false, std::memory_order_release);
}

void AnalyticsManager::LogAnalyticsEvent(const std::string& name) { LogAnalyticsEvent(name, {}); }

void AnalyticsManager::LogAnalyticsEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (!client_ || !analyticsApp.load(std::memory_order_acquire) || !IsInitialized()) return;
    Send(name, std::move(parameters));
}

void AnalyticsManager::SendDirect(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (client_) Send(name, std::move(parameters));
}

void AnalyticsManager::Send(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    // The client gets the parameters first because the history below moves them away. At 64
    // entries the oldest is erased, so the 65th event pushes out the first.
    client_->LogEvent(name, parameters);
    if (recentEvents.size() >= RECENT_EVENT_COUNT) recentEvents.erase(recentEvents.begin());
    recentEvents.push_back({name, std::move(parameters)});
}

// The enum needs its zk:: prefix here because this method's name hides it inside the class. Intro
// starts the clock and Complete adds the difference: Intro at 12.0 and Complete at 75.5 give a
// completion_time of 63.5. Other steps send only their name.
void AnalyticsManager::TutorialStep(zk::TutorialStep step) {
    if (step == zk::TutorialStep::Intro) tutorialStartTime = Time::time();
    std::vector<AnalyticsParameter> parameters{{"step", TutorialStepName(step)}};
    if (step == zk::TutorialStep::Complete) parameters.emplace_back("completion_time", Time::time() - tutorialStartTime);
    LogAnalyticsEvent("tutorial_track", std::move(parameters));
}

void AnalyticsManager::GameStart(int numberOfContinues, BatteryState batteryState) {
    GameStart(numberOfContinues, std::string(BatteryStateName(batteryState)));
}

void AnalyticsManager::GameStart(int numberOfContinues, const std::string& batteryState) {
    LogAnalyticsEvent("gameplay_begin", {{"attempt_number", numberOfContinues}, {"battery_state", batteryState}});
    gameStartTime = Time::time();
    if (CurrencyManager::instance) CurrencyManager::instance->SetGameplayTrackingState(true);
}

void AnalyticsManager::GameEnd(int numberOfContinues, int /*score*/, const std::string& characterName) {
    LogAnalyticsEvent("game_end", {{"number_of_continues", numberOfContinues}, {"character_name", characterName}});
    if (CurrencyManager* currency = CurrencyManager::instance) {
        // Reported while tracking is still on; GameStart switched it on and the next line ends it.
        EarnCurrency("Gameplay", currency->gameplayCurrency);
        currency->SetGameplayTrackingState(false);
    }
}

// Sends one event per colour, in the order of the array, and skips amounts of zero or less. Green
// 5, yellow 0, red 2 and universal 0 give two events, Green with 5 and Red with 2; an empty amount
// sends nothing. sourceName is the key under which source is stored, so earning and spending can
// share this code.
void AnalyticsManager::SplitCurrency(const char* event, const char* sourceName, const std::string& source, const Currency& amount) {
    const std::pair<const char*, int32_t> colours[] = {
        {"Green", amount.green()}, {"Yellow", amount.yellow()}, {"Red", amount.red()}, {"Universal", amount.universal()}};
    for (const auto& [colour, count] : colours) {
        if (count <= 0) continue;
        LogAnalyticsEvent(event, {{"currency_type", colour}, {"amount", count}, {sourceName, source}});
    }
}

void AnalyticsManager::EarnCurrency(const std::string& acquiredFrom, const Currency& amount) {
    SplitCurrency("earn_currency", "acquired_from", acquiredFrom, amount);
}

void AnalyticsManager::SpendCurrency(const std::string& spentOn, const Currency& spend) {
    SplitCurrency("spend_currency", "spentOn", spentOn, spend);
}

void AnalyticsManager::Equip(const std::string& itemName, const std::string& equippedFrom) {
    LogAnalyticsEvent("equip", {{"equipped_from", equippedFrom}, {"item_name", itemName}});
}

// Called by both handlers set in FollowUnlocks, so single items and bundles arrive as the same
// event and differ only in the name.
void AnalyticsManager::Unlock(const std::string& itemName) { LogAnalyticsEvent("unlock", {{"item_name", itemName}}); }

void AnalyticsManager::DiedToScreen() { LogAnalyticsEvent("died", {{"cause", "offscreen"}}); }

// Shares the event name with DiedToScreen; the cause tells them apart, a sheet name here and the
// fixed text "offscreen" there.
void AnalyticsManager::DiedToObstacle(const std::string& sheetName) { LogAnalyticsEvent("died", {{"cause", sheetName}}); }

void AnalyticsManager::LevelUp(int level) { LogAnalyticsEvent("leveling_up", {{"level", level}}); }

void AnalyticsManager::ShareGameplay(int score) { LogAnalyticsEvent("share_gameplay", {{"score_value", score}}); }

void AnalyticsManager::SharePrize(const std::string& prizeName) { LogAnalyticsEvent("share_prize", {{"prize_name", prizeName}}); }

void AnalyticsManager::ShareLocation(const std::string& location) {
    LogAnalyticsEvent("share_location", {{"location_name", location}});
}

void AnalyticsManager::PresentPinball() { LogAnalyticsEvent("pinball_present"); }

void AnalyticsManager::EnterPinball() { LogAnalyticsEvent("pinball_enter"); }

// The spend goes out twice: as one text in pinball_begin, then split by colour through
// SpendCurrency. The start time is kept for EndPinball, so a start at 40.0 and an end at 52.5 give
// a time_spent of 12.5.
void AnalyticsManager::StartPinball(const std::string& caseType, const Currency& spend) {
    LogAnalyticsEvent("pinball_begin", {{"case_type", caseType}, {"currency_spent", spend.ToString()}});
    pinballStartTime = Time::time();
    SpendCurrency("Pinball", spend);
}

void AnalyticsManager::EndPinball(const std::string& caseType, const std::string& itemReward) {
    LogAnalyticsEvent("pinball_end",
                      {{"case_type", caseType}, {"item_reward", itemReward}, {"time_spent", Time::time() - pinballStartTime}});
}

void AnalyticsManager::DailyWheel() { LogAnalyticsEvent("wheel_daily"); }

void AnalyticsManager::AdWheel(bool validated) { LogAnalyticsEvent("wheel_ad", {{"if_succeeded", Outcome(validated)}}); }

void AnalyticsManager::AdResetPinball(bool validated) {
    LogAnalyticsEvent("pinball_reset_ad", {{"if_succeeded", Outcome(validated)}});
}

void AnalyticsManager::AdDoubleCoin(bool validated) { LogAnalyticsEvent("double_wheel_ad", {{"if_succeeded", Outcome(validated)}}); }

// Sends the whole amount as text first, then one earn_currency event for each colour above zero,
// with "Wheel" as the source.
void AnalyticsManager::ClaimWheel(const Currency& amount) {
    LogAnalyticsEvent("wheel_claim", {{"amount_earned", amount.ToString()}});
    EarnCurrency("Wheel", amount);
}

void AnalyticsManager::ReceivedRental(const std::string& rewardName) { LogAnalyticsEvent("rental", {{"reward_name", rewardName}}); }

void AnalyticsManager::PresentRevive(int number) { LogAnalyticsEvent("revive_present_attempt", {{"attempt_number", number}}); }

// Uses the same attempt_number key as PresentRevive, so an offer and its claim can be matched by
// number.
void AnalyticsManager::ClaimRevive(int number) { LogAnalyticsEvent("revive_claim_attempt", {{"attempt_number", number}}); }

void AnalyticsManager::SocialPlatformLogin(const std::string& platform) {
    LogAnalyticsEvent("social_login", {{"platform", platform}});
}

void AnalyticsManager::SocialPlatformLogout(const std::string& platform) {
    LogAnalyticsEvent("social_logout", {{"platform", platform}});
}

void AnalyticsManager::PopupPresent(const std::string& popupType) { LogAnalyticsEvent("popup_present", {{"popup_type", popupType}}); }

void AnalyticsManager::PopupClaim(const std::string& popupType) { LogAnalyticsEvent("popup_claim", {{"popup_type", popupType}}); }

void AnalyticsManager::VirtualPurchaseStep(const std::string& step) { LogAnalyticsEvent("virtual_purchase", {{"step", step}}); }

void AnalyticsManager::BeginAd(const std::string& adType) {
    LogAnalyticsEvent("ad_begin", {{"ad_type", adType}});
    adStopWatch.Start();
}

void AnalyticsManager::EndAd(bool validated) {
    adStopWatch.Stop();
    // The reported duration is capped at 150 seconds: 42.5 is sent as it is, while 200 is sent as
    // 150.
    const double duration = std::min(adStopWatch.elapsedSeconds(), MAX_AD_DURATION);
    LogAnalyticsEvent("ad_end", {{"if_succeeded", Outcome(validated)}, {"duration", duration}});
}

void AnalyticsManager::MoreGamesOpen(const std::string& navigationSource) {
    // Skips the ready check, so the event can reach the client before analyticsInitialized is set.
    // It is still dropped if there is no client yet or collection is off.
    SendDirect("more_games_open", {{"navigation_source", navigationSource}});
}

}  // namespace zk
