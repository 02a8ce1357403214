#pragma once
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

#include <cstdint>
#include <vector>

namespace zk {

class CanvasGroup;
class Coin;
class RectTransform;
class StartScreen;
class TutorialPlayer;
class WipeAnimation;

/// Drives the guided first run: starts it at once, reveals one instruction after another as the hero climbs past
/// fixed scores, stops the hero once for the battery lesson, explains a death, and hands over to "Main" at the end.
class Tutorial : public SceneInstance<Tutorial> {
public:
    enum class Stage : int32_t {
        DragHand = 0,
        HoldToMove = 1,
        BatteryLevel = 2,
        DodgeObstacles = 3,
        ReleaseToStop = 4,
        Portal = 5,
        Complete = 6
    };
    /// Index of the instruction shown after a death; the hero hides the last one at the next touch.
    static constexpr size_t DEATH_TEXT = 5;

    Stage stage = Stage::DragHand;
    StartScreen* startScreen = nullptr;
    TutorialPlayer* tutorialPlayer = nullptr;
    std::vector<WipeAnimation*> instructionText;
    RectTransform* batteryRect = nullptr;
    CanvasGroup* secondPage = nullptr;
    Vec2 batterySmallScale{1, 1};
    Vec2 batterySmallAnchoredPosition{0, 0};
    Vec2 batteryLargeScale{2.5f, 2.5f};
    Vec2 batteryLargeAnchoredPosition{0, -300};
    float actualStartingBattery = 1.0f;
    std::vector<Coin*> batteryTutorialCoins;

    /// Called once at creation: the start screen steps aside and the step so far is reported.
    void Awake() override;
    /// Called once before the first frame; every component of the scene exists: starts the guided run.
    void Start() override;

    /// The hero's score rose to `_score`.
    void Advance(int _score);
    void DeathByObstacle();
    void DeathByCamera();
    Routine ForcedBatteryTutorial();

    static const char* StageName(Stage stage);

private:
    void Reveal(size_t index);
    void Hide(size_t index);
    void SetGaugeAnchorX(float x);
    void TweenGauge(float anchorFrom, float anchorTo, Vec2 scale, Vec2 anchoredPosition);
    void TweenForcedCharge(float from, float to, float seconds);
    /// The gauge's own horizontal anchor, where the lesson brings it back to.
    float smallAnchorX_ = 0.5f;
    struct GaugeMove {
        float anchorFrom = 0.5f;
        float anchorTo = 0.5f;
        Vec2 fromPos{0.0f};
        Vec2 toPos{0.0f};
    };
    GaugeMove gaugeMove_;
    bool finished_ = false;
};

}  // namespace zk
