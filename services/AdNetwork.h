#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Button;
class Canvas;
class Text;

/// What the ad network reports when it has started (nothing the game reads).
struct AdSdkConfiguration {
    std::string countryCode;
};

/// The events of one ad format; each carries the ad unit id.
struct AdUnitEvents {
    Event<const std::string&> OnLoaded;
    Event<const std::string&, int> OnLoadFailed;
    Event<const std::string&, int> OnDisplayFailed;
    Event<const std::string&> OnDisplayed;
    Event<const std::string&> OnClicked;
    Event<const std::string&> OnHidden;
    /// Rewarded ads only: label and amount of the reward.
    Event<const std::string&, const std::string&, int> OnRewardReceived;

    void Reserve(size_t listeners) {
        OnLoaded.Reserve(listeners);
        OnLoadFailed.Reserve(listeners);
        OnDisplayFailed.Reserve(listeners);
        OnDisplayed.Reserve(listeners);
        OnClicked.Reserve(listeners);
        OnHidden.Reserve(listeners);
        OnRewardReceived.Reserve(listeners);
    }
};

/// The ad network the game talks to, run locally: loads take a moment and succeed or fail by the fill setting
/// (`AdSettings`), and an ad is a full-screen overlay drawn by the game with a countdown and a close button.
/// Watching a rewarded ad to the end of its countdown earns the reward and closes it; closing it early does not.
/// Every event is queued and raised from this component's Update, on the main thread, also while game time stands still.
class LocalAdNetwork : public Component {
public:
    static constexpr int ERROR_NO_FILL = 204;
    static constexpr int ERROR_NOT_READY = -24;

    Event<const AdSdkConfiguration&> OnInitialized;
    AdUnitEvents interstitialEvents;
    AdUnitEvents rewardedEvents;

    void SetSdkKey(const std::string& key) { sdkKey_ = key; }
    void Initialize();
    bool initialized() const { return initialized_; }
    void SetUserId(const std::string& id) { userId_ = id; }
    const std::string& userId() const { return userId_; }

    void LoadInterstitial(std::string_view unitId);
    void LoadRewardedAd(std::string_view unitId);
    bool IsInterstitialReady(std::string_view unitId) const;
    bool IsRewardedAdReady(std::string_view unitId) const;
    void ShowInterstitial(std::string_view unitId, const std::string& placement);
    void ShowRewardedAd(std::string_view unitId, const std::string& placement);

    /// The ad on screen, if any.
    bool showing() const { return shownIndex_ >= 0; }
    float remainingSeconds() const { return remaining_; }
    const std::string& shownPlacement() const { return placement_; }
    /// The overlay's close button (null while no ad shows), for scripted taps.
    Button* closeButton() const { return closeButton_; }
    /// How many loads were asked of the network and how many it served (a load asked while one runs joins it).
    int loadRequests() const { return loadRequests_; }
    int loadsStarted() const { return loadsStarted_; }

    void OnDestroy() override;
    void Update() override;

private:
    enum class State { Idle, Loading, Ready, Showing };
    struct Unit {
        std::string id;
        bool rewarded = false;
        State state = State::Idle;
        float loadLeft = 0;
        int loadsDone = 0;
    };
    struct Pending {
        enum class Kind { Initialized, Loaded, LoadFailed, DisplayFailed, Displayed, Clicked, Hidden, Reward } kind;
        /// Index into the units, so raising an event copies no name.
        size_t unit;
        bool rewarded;
        int code;
    };
    Unit& UnitFor(std::string_view id, bool rewarded);
    const Unit* FindUnit(std::string_view id, bool rewarded) const;
    void Load(std::string_view id, bool rewarded);
    void Show(std::string_view id, bool rewarded, const std::string& placement);
    void Queue(Pending::Kind kind, const Unit& unit, int code = 0);
    void Raise(const Pending& p);
    void BuildOverlay();
    void CloseAd();
    void OnAdTapped();

    std::string sdkKey_;
    std::string userId_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<Unit> units_;
    std::vector<Pending> pending_;
    std::vector<Pending> raising_;
    int shownIndex_ = -1;
    std::string placement_;
    float remaining_ = 0;
    bool rewardGiven_ = false;
    int loadRequests_ = 0;
    int loadsStarted_ = 0;
    Canvas* overlay_ = nullptr;
    Text* countdownText_ = nullptr;
    Button* closeButton_ = nullptr;
};

}  // namespace zk
