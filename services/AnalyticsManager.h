#pragma once
#include "economy/BatteryState.h"
#include "economy/TutorialStep.h"
#include "platform/core/Singleton.h"
#include "services/AnalyticsClient.h"
#include "services/AnalyticsTypes.h"
#include "services/Stopwatch.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Currency;
class UnlocksManager;

/// Turns the game's reports into named analytics events. The client checks its dependencies on a worker
/// thread and initialises there; until `analyticsInitialized` is set every report is dropped.
class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    /// The fixed user id every player shares.
    static constexpr const char* USER_ID = "roda_ezzi_804";
    static constexpr double MAX_AD_DURATION = 150.0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    /// Sends through the ready check: dropped silently while analytics is off.
    void LogAnalyticsEvent(const std::string& name);
    void LogAnalyticsEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);
    /// Bypasses the ready check and goes straight to the client (which still needs collection enabled).
    void SendDirect(const std::string& name, std::vector<AnalyticsParameter> parameters = {});

    void TutorialStep(zk::TutorialStep step);
    void GameStart(int numberOfContinues, const std::string& batteryState);
    void GameStart(int numberOfContinues, BatteryState batteryState);
    /// `score` is not sent.
    void GameEnd(int numberOfContinues, int score, const std::string& characterName);
    /// One event per colour above zero, green, yellow, red, universal.
    void EarnCurrency(const std::string& acquiredFrom, const Currency& amount);
    void SpendCurrency(const std::string& spentOn, const Currency& spend);
    void Equip(const std::string& itemName, const std::string& equippedFrom);
    void Unlock(const std::string& itemName);
    void DiedToScreen();
    void DiedToObstacle(const std::string& sheetName);
    void LevelUp(int level);
    void ShareGameplay(int score);
    void SharePrize(const std::string& prizeName);
    void ShareLocation(const std::string& location);
    void PresentPinball();
    void EnterPinball();
    void StartPinball(const std::string& caseType, const Currency& spend);
    void EndPinball(const std::string& caseType, const std::string& itemReward);
    void DailyWheel();
    void AdWheel(bool validated);
    void AdResetPinball(bool validated);
    void AdDoubleCoin(bool validated);
    void ClaimWheel(const Currency& amount);
    void ReceivedRental(const std::string& rewardName);
    void PresentRevive(int number);
    void ClaimRevive(int number);
    void SocialPlatformLogin(const std::string& platform);
    void SocialPlatformLogout(const std::string& platform);
    void PopupPresent(const std::string& popupType);
    void PopupClaim(const std::string& popupType);
    void VirtualPurchaseStep(const std::string& step);
    void BeginAd(const std::string& adType);
    void EndAd(bool validated);
    void MoreGamesOpen(const std::string& navigationSource);

    bool IsInitialized() const { return analyticsInitialized.load(std::memory_order_acquire); }
    AnalyticsClient* client() const { return client_.get(); }

    static inline std::string APP_VERSION;
    /// Set last by the initialisation on the client's worker thread; read on the main thread.
    static inline std::atomic<bool> analyticsInitialized{false};
    std::atomic<const AnalyticsClient::App*> analyticsApp{nullptr};

    double tutorialStartTime = 0;
    double gameStartTime = 0;
    double pinballStartTime = 0;
    Stopwatch adStopWatch;
    /// The last events sent (through either path), newest last, for the debug overlay and tests.
    static constexpr size_t RECENT_EVENT_COUNT = 64;
    std::vector<AnalyticsEvent> recentEvents;

private:
    void InitializeAnalytics();
    void Send(const std::string& name, std::vector<AnalyticsParameter> parameters);
    void SplitCurrency(const char* event, const char* sourceName, const std::string& source, const Currency& amount);
    void FollowUnlocks();

    std::unique_ptr<AnalyticsClient> client_;
    bool checkStarted_ = false;
    UnlocksManager* followedUnlocks_ = nullptr;
};

}  // namespace zk
