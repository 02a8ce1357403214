/*
 * Connects the game to the ad network by subscribing to its events and reacting to them. Awake
 * finds or adds the network, OnEnable starts it, and its answer registers the handlers and asks
 * for the first ads. From then on a failed load, a failed show or a closed ad schedules the next
 * load, which keeps both formats supplied. A rewarded request leaves one callback behind, and
 * whichever event comes first decides its answer.
 */
#include "services/AdsManager.h"

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "services/AdNetwork.h"
#include "services/AnalyticsManager.h"

namespace zk {

void AdsManager::Awake() {
    // A duplicate stops here with network_ still null, which also turns its OnEnable and OnDestroy
    // into no-ops.
    if (!RegisterInstance()) return;
    network_ = GetComponent<LocalAdNetwork>();
    if (!network_) network_ = gameObject().AddComponent<LocalAdNetwork>();
}

void AdsManager::OnEnable() {
    // Enabling the object again must not add the init listener a second time.
    if (instance != this || !network_ || subscribedOnce_) return;
    subscribedOnce_ = true;
    initListener_ = network_->OnInitialized.Add([this](const AdSdkConfiguration&) { OnInitializeCompleted(); }, this);
    network_->SetSdkKey(SDK_KEY);
    network_->Initialize();
}

void AdsManager::OnDestroy() {
    if (instance != this || !network_) return;
    // The handlers capture this object, so they must go before it does. Removing by owner also
    // catches the second set added by DelayedInit, whose ids are not kept.
    network_->OnInitialized.RemoveOwner(this);
    for (AdUnitEvents* e : {&network_->interstitialEvents, &network_->rewardedEvents}) {
        e->OnLoaded.RemoveOwner(this);
        e->OnLoadFailed.RemoveOwner(this);
        e->OnDisplayFailed.RemoveOwner(this);
        e->OnDisplayed.RemoveOwner(this);
        e->OnClicked.RemoveOwner(this);
        e->OnHidden.RemoveOwner(this);
        e->OnRewardReceived.RemoveOwner(this);
    }
    // An ad cut off by teardown must not leave the game frozen.
    if (network_->showing()) Time::SetTimeScale(1.0f);
}

void AdsManager::OnInitializeCompleted() {
    network_->OnInitialized.Remove(initListener_);
    hasInitialized = true;
    // The delayed init subscribes every handler again, maybe mid-run: room for both sets now.
    network_->interstitialEvents.Reserve(4);
    network_->rewardedEvents.Reserve(4);
    SetUserID();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    StartCoroutine(DelayedInit(10.0f));
}

void AdsManager::SetUserID() {
    // Without a stored id the flag stays false, and the show methods try again before each ad.
    if (!Prefs::HasKey("playerId")) return;
    network_->SetUserId(Prefs::GetString("playerId"));
    hasSetUserId = true;
}

void AdsManager::InitializeInterstitialAds() {
    AdUnitEvents& e = network_->interstitialEvents;
    e.OnLoaded.Add([](const std::string&) {}, this);
    // A failure leads to a new load after the delay, and so on until one is served. With flaky
    // fill and the default times, the first load fails after 0.5 s, the next starts 3 s later and
    // is served 0.5 s after that, about 4 s in all.
    e.OnLoadFailed.Add([this](const std::string&, int) { StartCoroutine(LoadInterstitialAfter(RELOAD_DELAY)); }, this);
    e.OnDisplayFailed.Add([this](const std::string&, int) { StartCoroutine(LoadInterstitialAfter(RELOAD_DELAY)); }, this);
    e.OnDisplayed.Add([this](const std::string&) { AdShown(); }, this);
    e.OnClicked.Add([](const std::string&) {}, this);
    e.OnHidden.Add(
        [this](const std::string&) {
            AdHidden();
            StartCoroutine(LoadInterstitialAfter(RELOAD_DELAY));
        },
        this);
    // On the second round this does nothing if the unit is already loading, ready or showing.
    LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
    AdUnitEvents& e = network_->rewardedEvents;
    e.OnLoaded.Add([](const std::string&) {}, this);
    e.OnLoadFailed.Add([this](const std::string&, int) { StartCoroutine(LoadRewardedAfter(RELOAD_DELAY)); }, this);
    e.OnDisplayFailed.Add(
        [this](const std::string&, int) {
            AnswerReward(false);
            StartCoroutine(LoadRewardedAfter(RELOAD_DELAY));
        },
        this);
    e.OnDisplayed.Add([this](const std::string&) { AdShown(); }, this);
    e.OnClicked.Add([](const std::string&) {}, this);
    // For an ad watched to the end this runs before the Hidden handler and uses up the callback,
    // so the false sent there finds nothing to answer. An ad closed early gets only that false.
    e.OnRewardReceived.Add([this](const std::string&, const std::string&, int) { AnswerReward(true); }, this);
    e.OnHidden.Add(
        [this](const std::string&) {
            AdHidden();
            AnswerReward(false);
            StartCoroutine(LoadRewardedAfter(RELOAD_DELAY));
        },
        this);
    LoadRewardedAd();
}

Routine AdsManager::DelayedInit(float delay) {
    co_await WaitForSeconds(delay);
    // Subscribes every handler a second time, so from now on each event reaches them twice; the handlers
    // are written to end in the same state either way.
    SetUserID();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

Routine AdsManager::LoadInterstitialAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    LoadInterstitial();
}

Routine AdsManager::LoadRewardedAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    LoadRewardedAd();
}

// Repeating this or AdHidden is harmless for the clock, since both set a fixed time scale instead
// of saving and restoring one.
void AdsManager::AdShown() {
    OnMusicMuteRequested.Invoke(true);
    Time::SetTimeScale(0.0f);
}

void AdsManager::AdHidden() {
    Time::SetTimeScale(1.0f);
    OnMusicMuteRequested.Invoke(false);
}

// Gives the caller one answer per request: the first call takes the callback, and later ones
// return at the check.
void AdsManager::AnswerReward(bool validated) {
    if (!currentRewardCallback) return;
    // Cleared before the call: the callback may ask for the next ad.
    auto callback = std::move(currentRewardCallback);
    currentRewardCallback = nullptr;
    callback(validated);
}

void AdsManager::ShowRewardAd(const std::string& placement, std::function<void(bool)> OnComplete) {
    if (!hasSetUserId) SetUserID();
    currentRewardPlacement = placement;
    // Stored before the network is asked, so the callback is in place whichever event answers. If
    // no ad is ready, the network queues a display failure and the caller gets false.
    currentRewardCallback = std::move(OnComplete);
    // Every rewarded-ad answer reports "ad_end" with the time spent in ads, which this starts measuring.
    if (AnalyticsManager::instance) AnalyticsManager::instance->BeginAd(placement);
    if (!hasInitialized) {
        // The network's answer would reach no handler yet; the caller still hears "no" (on the next frame, as always).
        StartCoroutine(AnswerNextFrame(false));
        return;
    }
    network_->ShowRewardedAd(REWARDED_ADUNITID, placement);
}

// Waiting a frame keeps the answer out of the caller's own ShowRewardAd call, as with answers that
// come from the network's queue.
Routine AdsManager::AnswerNextFrame(bool validated) {
    co_await NextFrame();
    AnswerReward(validated);
}

bool AdsManager::CheckIfRewardAvailable(const std::string&) const {
    return network_ && network_->IsRewardedAdReady(REWARDED_ADUNITID);
}

void AdsManager::ShowInterstitialAd(const std::string& placement) {
    if (!hasSetUserId) SetUserID();
    currentInterstitialPlacement = placement;
    network_->ShowInterstitial(INTERSTITIAL_ADUNITID, placement);
}

bool AdsManager::InterstitialAdReady() const { return network_ && network_->IsInterstitialReady(INTERSTITIAL_ADUNITID); }

void AdsManager::LoadInterstitial() {
    if (network_) network_->LoadInterstitial(INTERSTITIAL_ADUNITID);
}

void AdsManager::LoadRewardedAd() {
    if (network_) network_->LoadRewardedAd(REWARDED_ADUNITID);
}

}  // namespace zk
