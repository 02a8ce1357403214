/*
 * Plays coins flying to their counters, using a pool of reusable ball objects. Play takes a ball,
 * starts its tween and keeps the landing callback in `flights_`; Land returns the ball, removes
 * that entry and runs the callback. A payout credits the wallet first and then starts its flights
 * from a coroutine, so the flights change only the numbers on show. LandAll ends both the coins in
 * the air and, through the `landings_` count, the payouts still handing out coins.
 */
#include "economy/CoinCollectionAnimation.h"

#include "economy/CurrencyManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <string>

namespace zk {

namespace {

// Each corner radius is half its side (13 of 26, 22 of 44), which makes both images round. Play
// finds the child by the name "Glow" to colour it, so the name must stay the same in both places.
GameObject* MakeBall(GameObject& parent) {
    GameObject* ball = parent.AddChild("Coin Ball");
    ball->SetLayer(parent.layer());
    RectOf(*ball).SetSizeDelta({26, 26});
    auto* halo = ball->AddChild("Glow");
    halo->SetLayer(parent.layer());
    RectOf(*halo).SetSizeDelta({44, 44});
    auto* haloImage = halo->AddComponent<Image>();
    haloImage->cornerRadius = 22;
    haloImage->raycastTarget = false;
    auto* image = ball->AddComponent<Image>();
    image->cornerRadius = 13;
    image->raycastTarget = false;
    return ball;
}

}  // namespace

void CoinCollectionAnimation::Awake() {
    // The first instance stays the shared one; OnDestroy clears the pointer only for the instance
    // that holds it.
    if (!instance) instance = this;
    RectOf(gameObject());
    // The order is the one Play indexes by: 0 green, 1 yellow, 2 red, 3 universal.
    trails = {{{greenColor, Color(greenColor.r, greenColor.g, greenColor.b, 0)},
               {yellowColor, Color(yellowColor.r, yellowColor.g, yellowColor.b, 0)},
               {redColor, Color(redColor.r, redColor.g, redColor.b, 0)},
               {Color(1, 1, 1, 1), Color(1, 1, 1, 0)}}};
    // Enough balls and flight slots for a magnet's haul are made now, so a run's coins allocate nothing.
    for (int i = 0; i < PREPARED_BALLS; ++i) {
        GameObject* ball = MakeBall(gameObject());
        ball->SetActive(false);
        freeBalls_.push_back(ball);
    }
    flights_.reserve(PREPARED_BALLS);
}

void CoinCollectionAnimation::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The parts add up to `n`. For 120 the quotient is 2 and the remainder 18, giving 51 coins worth 2
// and one worth 18, so 52 in all; 102 divides evenly and needs no extra coin. Zero or a negative
// amount flies nothing.
std::vector<int> CoinCollectionAnimation::SplitPayout(int n) {
    std::vector<int> coins;
    if (n <= 0) return coins;
    if (n <= MAX_COINS_PER_COLOR) return std::vector<int>(static_cast<size_t>(n), 1);
    coins.assign(MAX_COINS_PER_COLOR, n / MAX_COINS_PER_COLOR);
    if (n % MAX_COINS_PER_COLOR > 0) coins.push_back(n % MAX_COINS_PER_COLOR);
    return coins;
}

RectTransform* CoinCollectionAnimation::TargetOf(BatteryState state) const {
    switch (state) {
        case BatteryState::Green: return greenCoinsTarget;
        case BatteryState::Yellow: return yellowCoinsTarget;
        case BatteryState::Red: return redCoinsTarget;
        case BatteryState::Universal: return universalCoinsTarget;
    }
    return nullptr;
}

// Null entries are dropped on the way. When the pool runs out a further ball is built, and since
// it joins the pool on landing, the pool grows to the largest number in use at once.
GameObject* CoinCollectionAnimation::TakeBall() {
    while (!freeBalls_.empty()) {
        GameObject* ball = freeBalls_.back();
        freeBalls_.pop_back();
        if (ball) return ball;
    }
    return coinCollectionBallPrefab ? coinCollectionBallPrefab(gameObject()) : MakeBall(gameObject());
}

void CoinCollectionAnimation::ReleaseBall(GameObject* ball) {
    // The ball gets rid of itself after landing; kept for the next coin so a run's coins cost no new objects.
    ball->SetActive(false);
    freeBalls_.push_back(ball);
}

void CoinCollectionAnimation::Play(Vec2 screenPoint, BatteryState coinColor, std::function<void()> callback) {
    RectTransform* target = TargetOf(coinColor);
    int trail = 3;
    Color color{1, 1, 1, 1};
    switch (coinColor) {
        case BatteryState::Green: color = greenColor, trail = 0; break;
        case BatteryState::Yellow: color = yellowColor, trail = 1; break;
        case BatteryState::Red: color = redColor, trail = 2; break;
        default: break;
    }
    GameObject* ball = TakeBall();
    // With no ball to fly, the coin counts as landed at once; otherwise its share would never
    // reach the counter.
    if (!ball) {
        if (callback) callback();
        return;
    }
    // A pooled ball still has the colours of its last flight, so both images are coloured anew.
    if (auto* image = ball->GetComponent<Image>()) image->color = color;
    if (GameObject* glow = ball->Find("Glow"))
        if (auto* halo = glow->GetComponent<Image>())
            halo->color = Color(trails[trail][0].r, trails[trail][0].g, trails[trail][0].b, 0.35f);

    // One random offset serves both control points, so the bend of the path shifts as a whole and
    // differs from coin to coin.
    const float dx = Random::Range(-anchorVariance, anchorVariance);
    const float dy = Random::Range(-anchorVariance, anchorVariance);
    const Transform& here = transform();
    const Vec3 control1 = here.TransformPoint(firstAnchor + Vec3(dx, dy, 0));
    const Vec3 control2 = here.TransformPoint(secondAnchor + Vec3(dx, dy, 0));
    // Screen-space canvases place their elements in screen pixels, so the screen point is the world start.
    const Vec3 start(screenPoint.x, screenPoint.y, 0);
    // Without a wired target the ball flies to the world origin, and its callback still runs.
    const Vec3 end = target ? target->transform().position() : Vec3(0);
    ball->transform().SetPosition(start);
    ball->SetActive(true);
    ++inFlight_;
    // The callback waits in a kept slot: a tween callback small enough to hold in place allocates nothing.
    flights_.push_back({ball, std::move(callback)});
    Tween::MovePath(*ball, {start, control1, control2, end}, FLIGHT_SECONDS).SetOnComplete([this, ball] { Land(ball); });
}

void CoinCollectionAnimation::LandAll() {
    // Raised before any coin lands, so a payout coroutine that resumes afterwards sees a changed
    // count and stops flying coins.
    ++landings_;
    landingQuietly_ = true;
    // Callbacks may start new flights or land the others, so the loop is bounded by the number in
    // the air at the start and also stops when none are left.
    for (size_t left = flights_.size(); left > 0 && !flights_.empty(); --left) {
        GameObject* ball = flights_.back().ball;
        // The tween has to go first, or its completion could land the same ball a second time.
        Tween::Cancel(*ball);
        Land(ball);
    }
    landingQuietly_ = false;
}

// The ball and its slot are given back before the callback runs, because the callback may call
// Play, which can reuse the ball and change `flights_`. The callback is moved into a local for the
// same reason.
void CoinCollectionAnimation::Land(GameObject* ball) {
    --inFlight_;
    ReleaseBall(ball);
    std::function<void()> callback;
    for (size_t i = 0; i < flights_.size(); ++i)
        if (flights_[i].ball == ball) {
            callback = std::move(flights_[i].callback);
            // The last flight fills the gap, which saves shifting the rest; the order of
            // `flights_` therefore means nothing.
            flights_[i] = std::move(flights_.back());
            flights_.pop_back();
            break;
        }
    if (callback) callback();
}

void CoinCollectionAnimation::PlayMany(const Currency& amount, Vec2 screenPoint, const std::function<void()>&) {
    StartCoroutine(PlayManyRoutine(amount, screenPoint));
}

// Works from the text on show rather than from the wallet, which already holds the whole payout.
// "1,234" plus 5 is read as 1234 and written back as "1239", without the separator. Text without
// digits counts as 0.
void CoinCollectionAnimation::AddToCounter(RectTransform* target, int value) {
    if (!target) return;
    Text* text = target->gameObject().GetComponent<Text>();
    if (!text) return;
    // The counter may show group separators; only its digits make the number.
    std::string digits;
    for (char c : text->text())
        if ((c >= '0' && c <= '9') || (c == '-' && digits.empty())) digits += c;
    long long shown = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), shown);
    text->SetText(std::to_string(shown + value));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait.
Routine CoinCollectionAnimation::PlayManyRoutine(Currency amount, Vec2 screenPoint) {
    if (CurrencyManager::instance)
        CurrencyManager::instance->AddCurrency(amount, true, false);
    else
        Log::Warning("A payout of {} was flown without a wallet to credit.", amount.ToString());
    const std::pair<BatteryState, int> order[] = {{BatteryState::Universal, amount.universal()},
                                                  {BatteryState::Green, amount.green()},
                                                  {BatteryState::Yellow, amount.yellow()},
                                                  {BatteryState::Red, amount.red()}};
    const int landings = landings_;
    for (const auto& [state, n] : order) {
        for (int value : SplitPayout(n)) {
            const BatteryState s = state;
            // After a LandAll the remaining shares go straight to the counters without waiting for
            // a frame, so the rest of the payout finishes in a single step.
            if (landings != landings_) {
                AddToCounter(TargetOf(s), value);
                continue;
            }
            Play(screenPoint, s, [this, s, value] {
                AddToCounter(TargetOf(s), value);
                // Read at landing time, not at take-off, so coins already in the air fall silent
                // when LandAll brings them down.
                if (!landingQuietly_) CurrencyManager::OnCollectSoundRequested.Invoke();
            });
            co_await NextFrame();
        }
    }
}

}  // namespace zk
