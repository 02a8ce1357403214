#pragma once
#include "economy/Currency.h"
#include "platform/core/Easing.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/core/Tween.h"

#include <array>
#include <functional>
#include <string>

namespace zk {

/// The player's wallet, kept equal to the save's `player_currency`: gains are saved at once, spends
/// are saved by the caller. Counts the wired coin texts up or down on every change.
class CurrencyManager : public Singleton<CurrencyManager> {
public:
    /// One coin text of the head-up display: the object whose parent pulses, and how to set its text.
    struct CoinCounter {
        Ref<GameObject> text;
        std::function<void(const std::string&)> setText;
        TweenId pulse = 0;  // the running pulse of this text, 0 for none
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void AddCurrency(const zk::Currency& _amount, bool playSFX = true, bool playAnimation = true);
    /// Takes `_amount` whatever it is: callers check CanPurchase and pay with GetSpend first. Does not save.
    void RemoveCurrency(const zk::Currency& _amount);
    /// Starts (and zeroes) or stops totalling what gains the run makes.
    void SetGameplayTrackingState(bool state);
    /// Re-reads the wallet from the save and shows it on the wired texts without counting.
    void setCurrencyUI();

    void CoinAnimation(bool isAdding, const zk::Currency& currentCoins, const zk::Currency& amount, float time);
    /// Counts counter `target` (0 green, 1 yellow, 2 red, 3 universal) from `from` by `amount`.
    void CoinTextTween(int target, float from, float amount, float time, Ease easeType);

    /// The head-up display wires its four coin texts (green, yellow, red, universal) here, and clears them when it goes.
    void SetCounters(std::array<CoinCounter, 4> counters);
    void ClearCounters();
    const std::array<CoinCounter, 4>& counters() const { return counters_; }

    zk::Currency Currency;
    zk::Currency gameplayCurrency;
    bool isTrackingGameplay = false;

    /// Raised after every change of the wallet, with the new value.
    Event<const zk::Currency&> OnWalletChanged;
    /// Raised when a gain asks for the coin sound (the audio manager plays "Collect" at volume 1).
    static inline Event<> OnCollectSoundRequested;

private:
    std::array<CoinCounter, 4> counters_{};
    bool hasCounters_ = false;
};

}  // namespace zk
