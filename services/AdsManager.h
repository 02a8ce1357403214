#pragma once
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

#include <functional>
#include <string>

namespace zk {

class LocalAdNetwork;

/// The game's only door to the ad network: keeps one interstitial and one rewarded ad loaded, retries failed
/// loads every 3 seconds, stops game time and mutes the music while an ad covers the screen, and tells the
/// screen that asked for a rewarded ad whether the player earned it. Results arrive on the main thread.
class AdsManager : public Singleton<AdsManager> {
public:
    static constexpr const char* SDK_KEY = "zk_local_network_key_00000000000000000000000000000000000000000000000000000000000000000";
    static constexpr const char* INTERSTITIAL_ADUNITID = "3f1c2b9a7d6e5f40";
    static constexpr const char* REWARDED_ADUNITID = "8a4e1d7c2b9f6053";
    static inline const std::string VIDEO_INTERSTITIAL_TAG = "video-interstitial";
    static inline const std::string REWARDED_VIDEO_TAG = "rewarded-video";
    static constexpr float RELOAD_DELAY = 3.0f;

    /// Mute (true) or unmute the music while an ad shows; the audio manager listens.
    static inline Event<bool> OnMusicMuteRequested;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ShowRewardAd(const std::string& placement, std::function<void(bool)> OnComplete);
    bool CheckIfRewardAvailable(const std::string& test) const;
    void ShowInterstitialAd(const std::string& placement);
    bool InterstitialAdReady() const;
    void LoadInterstitial();
    void LoadRewardedAd();

    LocalAdNetwork* network() const { return network_; }

    bool hasInitialized = false;
    bool hasSetUserId = false;
    std::string currentInterstitialPlacement;
    std::string currentRewardPlacement;
    std::function<void(bool)> currentRewardCallback;

private:
    void OnInitializeCompleted();
    void SetUserID();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    Routine DelayedInit(float delay);
    Routine LoadInterstitialAfter(float seconds);
    Routine LoadRewardedAfter(float seconds);
    void AdShown();
    void AdHidden();
    void AnswerReward(bool validated);
    Routine AnswerNextFrame(bool validated);

    LocalAdNetwork* network_ = nullptr;
    ListenerId initListener_ = 0;
    bool subscribedOnce_ = false;
};

}  // namespace zk
