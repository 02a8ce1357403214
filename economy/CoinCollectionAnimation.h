#pragma once
#include "economy/BatteryState.h"
#include "economy/Currency.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <functional>
#include <vector>

namespace zk {

class RectTransform;

/// Flies won coins as small glowing balls along a Bézier path to the coin counter of their colour.
/// `Play` flies one coin and reports its landing; `PlayMany` credits a payout at once and flies its coins,
/// each adding its share to the counter's number as it lands.
class CoinCollectionAnimation : public Component {
public:
    static inline CoinCollectionAnimation* instance = nullptr;
    static constexpr float FLIGHT_SECONDS = 0.4f;
    /// Above this many coins of a colour, a payout flies this many plus one for the remainder.
    static constexpr int MAX_COINS_PER_COLOR = 51;

    void Awake() override;
    void OnDestroy() override;

    /// Flies one coin of `coinColor` from a screen point; `callback` runs when it lands.
    void Play(Vec2 screenPoint, BatteryState coinColor, std::function<void()> callback);
    /// Pays `amount` into the wallet now and flies its coins (universal, green, yellow, red), one per frame.
    void PlayMany(const Currency& amount, Vec2 screenPoint, const std::function<void()>& completionCallback = {});

    /// Lands every coin in the air and the rest of every payout now, without a sound: a run restarted in place then
    /// hears, and draws its sounds from the generator, as one started from the menu does.
    void LandAll();

    /// The coins a payout of `n` flies and what each adds: n ones up to 51, else 51 of n / 51 and the rest.
    static std::vector<int> SplitPayout(int n);

    /// Builds a flying coin under the given parent; null makes a small round image.
    std::function<GameObject*(GameObject& parent)> coinCollectionBallPrefab;
    float anchorVariance = 20.0f;
    /// The path's control points, in this object's local (canvas) units.
    Vec3 firstAnchor{-120, 200, 0};
    Vec3 secondAnchor{120, 360, 0};
    RectTransform* greenCoinsTarget = nullptr;
    RectTransform* yellowCoinsTarget = nullptr;
    RectTransform* redCoinsTarget = nullptr;
    RectTransform* universalCoinsTarget = nullptr;
    /// Trail colours (start, end) per colour: green, yellow, red, universal.
    std::array<std::array<Color, 2>, 4> trails{};
    /// Ball colours of the battery states; the HUD sets them from the colour theme.
    Color greenColor{0.19f, 0.78f, 0.0f, 1}, yellowColor{1.0f, 0.78f, 0.02f, 1}, redColor{0.93f, 0.0f, 0.01f, 1};

    /// Coins in the air now.
    int inFlight() const { return inFlight_; }

private:
    Routine PlayManyRoutine(Currency amount, Vec2 screenPoint);
    GameObject* TakeBall();
    void ReleaseBall(GameObject* ball);
    RectTransform* TargetOf(BatteryState state) const;
    /// Adds `value` to the number shown by the counter text on `target`.
    static void AddToCounter(RectTransform* target, int value);

    void Land(GameObject* ball);

    static constexpr int PREPARED_BALLS = 24;
    struct Flight {
        GameObject* ball = nullptr;
        std::function<void()> callback;
    };
    std::vector<GameObject*> freeBalls_;
    std::vector<Flight> flights_;
    int inFlight_ = 0;
    /// Counts `LandAll` calls, so a payout still under way lands the rest of its coins at once.
    int landings_ = 0;
    bool landingQuietly_ = false;
};

}  // namespace zk
