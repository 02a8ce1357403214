/*
 * Holds the wallet in memory, mirrors it into the save data and animates the coin counters. A
 * change starts the counting from the old amount, then updates the wallet and the save data, and
 * lastly tells the listeners. setCurrencyUI goes the other way, taking the wallet from the save
 * data; it runs at start, after a scene load and when counters are wired.
 */
#include "economy/CurrencyManager.h"

#include "economy/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <cmath>

namespace zk {

namespace {
constexpr float COUNT_SECONDS = 1.0f;
constexpr float PULSE_SCALE = 1.1f;
constexpr float PULSE_SECONDS = 0.05f;

// The index order is that of the wired counters, which lets one loop serve amounts and texts
// alike.
int32_t Member(const Currency& c, int index) {
    switch (index) {
        case 0: return c.green();
        case 1: return c.yellow();
        case 2: return c.red();
        default: return c.universal();
    }
}

// Changes only the save data in memory; writing it out takes a separate Save call. Without save
// data it does nothing.
void StoreInSave(const Currency& wallet) {
    if (SaveManager::instance && SaveManager::instance->saveData) SaveManager::instance->saveData->player_currency = wallet;
}
}  // namespace

void CurrencyManager::Awake() { RegisterInstance(); }

void CurrencyManager::OnEnable() {
    // Only the registered instance listens for scene loads. The owner passed to Add is what
    // OnDisable removes the listener by.
    if (instance != this) return;
    if (Engine* engine = Engine::current())
        engine->scenes().OnSceneLoaded.Add([this](Scene&, LoadSceneMode) { setCurrencyUI(); }, this);
}

void CurrencyManager::OnDisable() {
    if (Engine* engine = Engine::current()) engine->scenes().OnSceneLoaded.RemoveOwner(this);
}

void CurrencyManager::Start() { setCurrencyUI(); }

void CurrencyManager::AddCurrency(const zk::Currency& _amount, bool playSFX, bool playAnimation) {
    // Has to come before the wallet changes, as the count starts from the old amount. In this
    // class `Currency` names the wallet member, hence `zk::Currency` for the type.
    if (playAnimation) CoinAnimation(true, Currency, _amount, COUNT_SECONDS);
    if (isTrackingGameplay) gameplayCurrency = gameplayCurrency + _amount;
    Currency = Currency + _amount;
    StoreInSave(Currency);
    // Saving follows StoreInSave, or the previous amount would be written.
    if (SaveManager::instance) SaveManager::instance->Save();
    if (playSFX) OnCollectSoundRequested.Invoke();
    OnWalletChanged.Invoke(Currency);
}

void CurrencyManager::RemoveCurrency(const zk::Currency& _amount) {
    CoinAnimation(false, Currency, _amount, COUNT_SECONDS);
    Currency = Currency - _amount;
    StoreInSave(Currency);
    OnWalletChanged.Invoke(Currency);
}

void CurrencyManager::SetGameplayTrackingState(bool state) {
    isTrackingGameplay = state;
    // Only starting clears the total, so it can still be read after tracking stops.
    if (state) gameplayCurrency = {};
}

void CurrencyManager::setCurrencyUI() {
    if (SaveManager::instance && SaveManager::instance->saveData) Currency = SaveManager::instance->saveData->player_currency;
    if (hasCounters_) {
        for (int i = 0; i < 4; ++i)
            if (counters_[i].setText && counters_[i].text) counters_[i].setText(std::to_string(Member(Currency, i)));
    }
    OnWalletChanged.Invoke(Currency);
}

void CurrencyManager::CoinAnimation(bool isAdding, const zk::Currency& currentCoins, const zk::Currency& amount, float time) {
    const float sign = isAdding ? 1.0f : -1.0f;
    const Ease ease = isAdding ? Ease::InSine : Ease::OutSine;
    for (int i = 0; i < 4; ++i) {
        const int32_t part = Member(amount, i);
        // Colours with nothing to add or take are skipped, and so are negative parts.
        if (part > 0) CoinTextTween(i, static_cast<float>(Member(currentCoins, i)), sign * static_cast<float>(part), time, ease);
    }
}

void CurrencyManager::CoinTextTween(int target, float from, float amount, float time, Ease easeType) {
    if (!hasCounters_ || target < 0 || target > 3 || !counters_[target].text) return;
    // Changes of up to 2 coins get no duration; going from 10 to 15 counts through the numbers for
    // the full time.
    const float seconds = (amount < -2 || amount > 2) ? time : 0.0f;
    // The callback keeps the index and looks the counter up at every step, because counters can be
    // replaced or cleared while the tween runs.
    Tween::Value(&gameObject(), from, from + amount, seconds, [this, target](float value) {
        CoinCounter& counter = counters_[target];
        GameObject* text = counter.text.get();
        if (!text) return;
        if (counter.setText) counter.setText(std::to_string(std::lround(value)));
        // Each step restarts the pulse. A cancelled pulse may leave the parent enlarged, so the
        // scale goes back to 1 first; otherwise the next pulse would start from, and return to,
        // the wrong size.
        if (counter.pulse != 0) Tween::Cancel(counter.pulse);
        counter.pulse = 0;
        GameObject* parent = text->parent();
        if (!parent) return;
        parent->transform().SetLocalScale(Vec3(1.0f));
        counter.pulse = Tween::Scale(*parent, Vec3(PULSE_SCALE), PULSE_SECONDS).SetEase(Ease::InSine).SetPingPong().SetRepeat(1).id();
    }).SetEase(easeType);
}

void CurrencyManager::SetCounters(std::array<CoinCounter, 4> counters) {
    counters_ = std::move(counters);
    hasCounters_ = true;
    setCurrencyUI();
}

void CurrencyManager::ClearCounters() {
    counters_ = {};
    hasCounters_ = false;
}

}  // namespace zk
