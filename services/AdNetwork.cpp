#include "services/AdNetwork.h"

#include "economy/RewardObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/AdSettings.h"

#include <cmath>

namespace zk {

namespace {

constexpr int OVERLAY_SORTING_ORDER = 30000;

}  // namespace

void LocalAdNetwork::Initialize() {
    if (initialized_ || initializing_) return;
    initializing_ = true;
    // This event belongs to no unit, so SIZE_MAX fills the index and Raise must not look it up in
    // units_.
    pending_.push_back({Pending::Kind::Initialized, SIZE_MAX, false, 0});
}

// Id and format together form the key, so one id can exist both as an interstitial and as a
// rewarded unit. The unit is created on first use. The returned reference lasts only until another
// unit is added, since units_ may then move its storage.
LocalAdNetwork::Unit& LocalAdNetwork::UnitFor(std::string_view id, bool rewarded) {
    for (auto& u : units_)
        if (u.id == id && u.rewarded == rewarded) return u;
    units_.push_back(Unit{std::string(id), rewarded});
    return units_.back();
}

// Readiness queries use this lookup so that asking about an unknown unit does not create it.
const LocalAdNetwork::Unit* LocalAdNetwork::FindUnit(std::string_view id, bool rewarded) const {
    for (const auto& u : units_)
        if (u.id == id && u.rewarded == rewarded) return &u;
    return nullptr;
}

void LocalAdNetwork::LoadInterstitial(std::string_view unitId) { Load(unitId, false); }
void LocalAdNetwork::LoadRewardedAd(std::string_view unitId) { Load(unitId, true); }

bool LocalAdNetwork::IsInterstitialReady(std::string_view unitId) const {
    const Unit* u = FindUnit(unitId, false);
    return initialized_ && u && u->state == State::Ready;
}

bool LocalAdNetwork::IsRewardedAdReady(std::string_view unitId) const {
    const Unit* u = FindUnit(unitId, true);
    return initialized_ && u && u->state == State::Ready;
}

void LocalAdNetwork::Load(std::string_view id, bool rewarded) {
    // Counted before the check below, so dropped and joined requests show up here but not in
    // loadsStarted_.
    ++loadRequests_;
    Unit& u = UnitFor(id, rewarded);
    // One load at a time per unit, as ad networks do: repeated requests join the running one, so retries
    // scheduled by several listeners cannot multiply.
    if (!initialized_ || u.state != State::Idle) return;
    u.state = State::Loading;
    u.loadLeft = AdSettings::Current().loadSeconds;
    ++loadsStarted_;
}

void LocalAdNetwork::ShowInterstitial(std::string_view unitId, const std::string& placement) { Show(unitId, false, placement); }

void LocalAdNetwork::ShowRewardedAd(std::string_view unitId, const std::string& placement) { Show(unitId, true, placement); }

void LocalAdNetwork::Show(std::string_view id, bool rewarded, const std::string& placement) {
    Unit& u = UnitFor(id, rewarded);
    // A refused show still gets an answer: the failure is queued like any other event, so the
    // caller hears of it from a later Raise and never from inside this call.
    if (!initialized_ || u.state != State::Ready || showing()) {
        Queue(Pending::Kind::DisplayFailed, u, ERROR_NOT_READY);
        return;
    }
    u.state = State::Showing;
    // BuildOverlay reads shownIndex_ and remaining_, so both must be set before it runs.
    shownIndex_ = static_cast<int>(&u - units_.data());
    placement_ = placement;
    remaining_ = std::max(0.0f, AdSettings::Current().watchSeconds);
    rewardGiven_ = false;
    BuildOverlay();
    // Queued at the start of the show, so even an ad with a zero countdown reports Displayed
    // before Reward and Hidden.
    Queue(Pending::Kind::Displayed, u);
}

// Stores the unit's position, which stays valid when units_ grows because units are never removed.
// The unit passed in must therefore be an element of units_, not a copy.
void LocalAdNetwork::Queue(Pending::Kind kind, const Unit& unit, int code) {
    pending_.push_back({kind, static_cast<size_t>(&unit - units_.data()), unit.rewarded, code});
}

void LocalAdNetwork::Update() {
    // Real time is needed here: AdsManager sets the time scale to 0 while an ad shows, and a
    // scaled step would stop the countdown for good.
    const float dt = Time::unscaledDeltaTime();
    for (Unit& u : units_) {
        if (u.state != State::Loading) continue;
        u.loadLeft -= dt;
        if (u.loadLeft > 0) continue;
        const AdFill fill = AdSettings::Current().fill;
        // Flaky serves a unit's loads by its own count of finished ones: at loadsDone 0 the load
        // fails, at 1 it is served, at 2 it fails again.
        const bool served = fill == AdFill::Always || (fill == AdFill::Flaky && u.loadsDone % 2 == 1);
        ++u.loadsDone;
        u.state = served ? State::Ready : State::Idle;
        Queue(served ? Pending::Kind::Loaded : Pending::Kind::LoadFailed, u, served ? 0 : ERROR_NO_FILL);
    }
    if (showing()) {
        remaining_ = std::max(0.0f, remaining_ - dt);
        // Rounded up, so 4.2 seconds left reads "5" and "0" appears only when the time is over.
        if (countdownText_) countdownText_->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
        if (remaining_ <= 0.0f) {
            const Unit& u = units_[static_cast<size_t>(shownIndex_)];
            if (u.rewarded && !rewardGiven_) {
                rewardGiven_ = true;
                // Reward is queued ahead of the Hidden from CloseAd. AdsManager relies on this
                // order, because it takes a Hidden with no earlier reward as a "no".
                Queue(Pending::Kind::Reward, u);
            }
            CloseAd();
        }
    }
    // Raised after the bookkeeping, in order; listeners may ask for more, which waits for the next frame.
    raising_.clear();
    // Listeners push into pending_ while the loop walks raising_, so the loop's iterators stay
    // valid. Swapping also lets both vectors keep their memory from frame to frame.
    raising_.swap(pending_);
    for (const Pending& p : raising_) Raise(p);
}

void LocalAdNetwork::Raise(const Pending& p) {
    AdUnitEvents& events = p.rewarded ? rewardedEvents : interstitialEvents;
    switch (p.kind) {
        case Pending::Kind::Initialized:
            initializing_ = false;
            // Set before the listeners run, because AdsManager starts its first loads from inside
            // this event and Load ignores requests made earlier.
            initialized_ = true;
            OnInitialized.Invoke(AdSdkConfiguration{"local"});
            break;
        case Pending::Kind::Loaded: events.OnLoaded.Invoke(units_[p.unit].id); break;
        case Pending::Kind::LoadFailed: events.OnLoadFailed.Invoke(units_[p.unit].id, p.code); break;
        case Pending::Kind::DisplayFailed: events.OnDisplayFailed.Invoke(units_[p.unit].id, p.code); break;
        case Pending::Kind::Displayed: events.OnDisplayed.Invoke(units_[p.unit].id); break;
        case Pending::Kind::Clicked: events.OnClicked.Invoke(units_[p.unit].id); break;
        case Pending::Kind::Hidden: events.OnHidden.Invoke(units_[p.unit].id); break;
        case Pending::Kind::Reward: events.OnRewardReceived.Invoke(units_[p.unit].id, "reward", 1); break;
    }
}

// Shared by the end of the countdown and the close button. It queues no reward itself, so closing
// early gives Hidden alone, and a second call finds no ad showing and does nothing.
void LocalAdNetwork::CloseAd() {
    if (!showing()) return;
    Unit& u = units_[static_cast<size_t>(shownIndex_)];
    u.state = State::Idle;
    shownIndex_ = -1;
    Queue(Pending::Kind::Hidden, u);
    if (overlay_) {
        GameObject::Destroy(&overlay_->gameObject());
        overlay_ = nullptr;
    }
    countdownText_ = nullptr;
    closeButton_ = nullptr;
}

void LocalAdNetwork::OnAdTapped() {
    if (showing()) Queue(Pending::Kind::Clicked, units_[static_cast<size_t>(shownIndex_)]);
}

// Builds the ad as a child of this component's object. The button handlers capture this component,
// and the pointers kept here are cleared again by CloseAd.
void LocalAdNetwork::BuildOverlay() {
    GameObject* root = gameObject().AddChild("AdOverlay");
    root->SetLayer(5);
    RectOf(*root);
    overlay_ = root->AddComponent<Canvas>();
    overlay_->sortingOrder = OVERLAY_SORTING_ORDER;
    // The backdrop takes every touch, so nothing behind the ad reacts while it shows.
    Ui::CreatePanel(*root, "Backdrop", Color(0.05f, 0.06f, 0.09f, 0.97f));
    Image* card = Ui::CreateImage(*root, "Card", Color(0.16f, 0.72f, 0.36f, 1.0f), {420, 520});
    card->cornerRadius = 36;
    Button* cardButton = card->gameObject().AddComponent<Button>();
    // Keeps the card at full size while pressed, as the whole card is the tap area.
    cardButton->pressedScale = 1.0f;
    cardButton->OnClick.Add([this] { OnAdTapped(); });
    Text* title = Ui::CreateText(card->gameObject(), "Title", RewardLabels::CurrentOr("advertisement", "Ad"), 44, {380, 80});
    RectOf(title->gameObject()).SetAnchoredPosition({0, 170});
    countdownText_ = Ui::CreateText(card->gameObject(), "Countdown", std::to_string(static_cast<int>(std::ceil(remaining_))), 160,
                                    {380, 220});
    Text* hint = Ui::CreateText(card->gameObject(), "Hint",
                                units_[static_cast<size_t>(shownIndex_)].rewarded
                                    ? RewardLabels::CurrentOr("adRewardHint", "Watch to the end for your reward")
                                    : "",
                                26, {380, 80});
    RectOf(hint->gameObject()).SetAnchoredPosition({0, -180});
    closeButton_ = Ui::CreateButton(*root, "Close", "X", {96, 96}, Color(0.9f, 0.9f, 0.92f, 1.0f), 48);
    RectOf(closeButton_->gameObject()).Place({1, 1}, {-24, -24}, {96, 96}, {1, 1});
    if (auto* label = closeButton_->gameObject().Find("Label")) {
        if (auto* t = label->GetComponent<Text>()) t->color = Color(0.1f, 0.1f, 0.12f, 1.0f);
    }
    closeButton_->OnClick.Add([this] {
        if (showing()) Log::Info("Ad closed with {:.1f} s left.", remaining_);
        CloseAd();
    });
}

// Drops the pointers without queueing Hidden. shownIndex_ keeps its value, and
// AdsManager::OnDestroy reads it through showing().
void LocalAdNetwork::OnDestroy() {
    overlay_ = nullptr;
    countdownText_ = nullptr;
    closeButton_ = nullptr;
}

}  // namespace zk
