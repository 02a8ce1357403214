/*
 * Runs the guided first run as a chain of stages. Start puts the texts, coins and score in their
 * opening state, notes the gauge's layout and the real charge, and launches the run. From then on
 * TutorialPlayer reports each rise in score to Advance, which moves the stage on and swaps
 * instructions. Entering the battery stage also starts a coroutine that holds the hero while the
 * gauge is enlarged, drained, refilled and put back; it relies on the values Start noted.
 */
#include "tutorial/Tutorial.h"

#include "customisation/ColorManager.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "run/BatteryLevel.h"
#include "run/Coin.h"
#include "run/PersistentUI.h"
#include "run/StartScreen.h"
#include "services/AnalyticsManager.h"
#include "shell/LoadingManager.h"
#include "shell/WipeAnimation.h"
#include "tutorial/TutorialPlayer.h"

namespace zk {

namespace {

constexpr float REVEAL_DELAY = 0.15f;
constexpr float GAUGE_SECONDS = 0.5f;
constexpr float FULL_CHARGE_SECONDS = 1.5f;

// Null when there is no manager or it holds no data yet, so callers check the result.
SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

void SetForcedCharge(float value) {
    if (PersistentUI::instance) PersistentUI::instance->BatteryLevelCheat(value);
}

}  // namespace

const char* Tutorial::StageName(Stage stage) {
    switch (stage) {
        case Stage::DragHand: return "DragHand";
        case Stage::HoldToMove: return "HoldToMove";
        case Stage::BatteryLevel: return "BatteryLevel";
        case Stage::DodgeObstacles: return "DodgeObstacles";
        case Stage::ReleaseToStop: return "ReleaseToStop";
        case Stage::Portal: return "Portal";
        case Stage::Complete: return "Complete";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "DragHand";
}

void Tutorial::Awake() {
    RegisterInstance();
    if (startScreen) startScreen->gameObject().SetActive(false);
    const SaveData* save = Save();
    // A save already at Complete reports no step, so replaying the lesson sends nothing here.
    if (save && save->tutorialStep != TutorialStep::Complete && AnalyticsManager::instance)
        AnalyticsManager::instance->TutorialStep(save->tutorialStep);
}

void Tutorial::Start() {
    if (PersistentUI::instance && PersistentUI::instance->batteryParent) {
        batteryRect = &RectOf(*PersistentUI::instance->batteryParent);
        // The lesson returns the gauge to wherever the display keeps it.
        const Vec3 scale = batteryRect->transform().localScale();
        batterySmallScale = Vec2(scale.x, scale.y);
        batterySmallAnchoredPosition = batteryRect->anchoredPosition();
        smallAnchorX_ = batteryRect->anchorMin().x;
    }
    // Taken before the lesson forces the gauge: ForcedBatteryTutorial drains from this charge and
    // comes back to it.
    actualStartingBattery = BatteryLevel::GetBatteryLevel();
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();

    if (secondPage) {
        secondPage->alpha = 0.0f;
        secondPage->interactable = false;
        secondPage->blocksRaycasts = false;
        secondPage->gameObject().SetActive(false);
    }
    // Zero fill hides a text until its wipe. TutorialPlayer relies on the fill too: it dismisses
    // the last text only once that reaches 1.
    for (WipeAnimation* text : instructionText)
        if (text && text->maskedImage) text->maskedImage->fillAmount = 0.0f;

    for (size_t i = 0; i < batteryTutorialCoins.size(); ++i) {
        Coin* coin = batteryTutorialCoins[i];
        if (!coin) continue;
        // Coin 1 is the middle one and the only one shown at first; the lesson brings in its
        // neighbours.
        coin->gameObject().SetActive(i == 1);
        coin->transform().SetLocalEulerAngles(Vec3(0));
    }

    stage = Stage::DragHand;
    if (ColorManager::instance) ColorManager::instance->ChangeThemedColors();

    if (AnalyticsManager::instance) AnalyticsManager::instance->LogAnalyticsEvent("tutorial_start");
    // The display keeps the last run's score across scenes; the stages count from the bottom of the climb.
    if (PersistentUI::instance) PersistentUI::instance->ChangeScore(0);
    if (startScreen) startScreen->StartGame();
    Reveal(0);
}

// A missing or null text is skipped, here and in Hide, so the stages still advance in a scene with
// fewer instructions.
void Tutorial::Reveal(size_t index) {
    if (index < instructionText.size() && instructionText[index]) instructionText[index]->Wipe(REVEAL_DELAY);
}

void Tutorial::Hide(size_t index) {
    if (index < instructionText.size() && instructionText[index]) instructionText[index]->Unwipe();
}

// Called from TutorialPlayer::HoldUpdate, where one point is 3 units of height. A call handles a
// single stage, so the score that enters a stage is not tested against that stage's own threshold:
// 6 enters BatteryLevel, and the later report of 7 leaves it.
void Tutorial::Advance(int _score) {
    switch (stage) {
        case Stage::DragHand:
            if (_score == 1) {
                stage = Stage::HoldToMove;
                Reveal(0);
            }
            break;
        case Stage::HoldToMove:
            if (_score == 6) {
                stage = Stage::BatteryLevel;
                Hide(0);
                Reveal(1);
                StartCoroutine(ForcedBatteryTutorial());
            }
            break;
        case Stage::BatteryLevel:
            if (_score == 7) {
                stage = Stage::DodgeObstacles;
                Hide(1);
                Reveal(2);
            }
            break;
        case Stage::DodgeObstacles:
            if (_score == 13) {
                stage = Stage::ReleaseToStop;
                Hide(2);
                Reveal(3);
            }
            break;
        case Stage::ReleaseToStop:
            if (_score == 22) {
                stage = Stage::Portal;
                Hide(3);
                Reveal(4);
            }
            break;
        case Stage::Portal:
            // Score 24 only marks the stage; the ending below runs on the next report, normally
            // 25.
            if (_score > 23) stage = Stage::Complete;
            break;
        case Stage::Complete:
            // The stage stays Complete, so this flag keeps further reports from logging the event
            // and loading the scene again.
            if (finished_) break;
            finished_ = true;
            if (AnalyticsManager::instance) AnalyticsManager::instance->LogAnalyticsEvent("tutorial_complete");
            if (LoadingManager::instance) {
                LoadingManager::instance->LoadScene("Main", true, false);
            } else if (Engine* engine = Engine::current()) {
                engine->scenes().LoadScene("Main");
            }
            if (tutorialPlayer) {
                // From the next frame HoldUpdate returns before it moves the hero or reports a
                // score.
                tutorialPlayer->stopMovement = true;
                tutorialPlayer->OnTutorialEnd();
            }
            break;
    }
}

// Called by TutorialPlayer once the hero is back at a safe spot. The player dismisses the last
// entry of instructionText, which is this text only when the list holds exactly DEATH_TEXT + 1 = 6
// entries.
void Tutorial::DeathByObstacle() {
    if (DEATH_TEXT < instructionText.size() && instructionText[DEATH_TEXT])
        instructionText[DEATH_TEXT]->ChangeText("tutorialObstaclesFailed");
}

void Tutorial::DeathByCamera() {
    if (DEATH_TEXT < instructionText.size() && instructionText[DEATH_TEXT])
        instructionText[DEATH_TEXT]->ChangeText("tutorialOffscreenFailed");
}

// Both anchors get the same point, so the gauge slides sideways without being stretched by its
// parent.
void Tutorial::SetGaugeAnchorX(float x) {
    if (batteryRect) batteryRect->SetAnchors(Vec2(x, 1), Vec2(x, 1));
}

void Tutorial::TweenGauge(float anchorFrom, float anchorTo, Vec2 scale, Vec2 anchoredPosition) {
    if (!batteryRect) return;
    GameObject& gauge = batteryRect->gameObject();
    RectTransform* rect = batteryRect;
    // gaugeMove_ holds a single move, so an older tween must end before the record is overwritten;
    // otherwise both would write the gauge from the same data.
    Tween::Cancel(gauge);
    Tween::Scale(gauge, Vec3(scale.x, scale.y, 1), GAUGE_SECONDS).SetEase(Ease::OutCirc);
    // The anchors move under the position, so both are written from one tween in that order.
    // The move is kept on the tutorial, so the tween's callback captures one pointer and allocates nothing.
    gaugeMove_ = GaugeMove{anchorFrom, anchorTo, rect->anchoredPosition(), anchoredPosition};
    Tween::Value(&gauge, 0.0f, 1.0f, GAUGE_SECONDS, [this](float t) {
        // A plain blend of the two ends: from anchor 0.9 to 0.5, a t of 0.5 gives 0.7.
        SetGaugeAnchorX(gaugeMove_.anchorFrom + (gaugeMove_.anchorTo - gaugeMove_.anchorFrom) * t);
        if (batteryRect) batteryRect->SetAnchoredPosition(gaugeMove_.fromPos + (gaugeMove_.toPos - gaugeMove_.fromPos) * t);
    }).SetEase(Ease::OutCirc);
}

// Sets the first value at once instead of waiting for the tween's first step. The tween belongs to
// the tutorial's own object, so the Cancel in TweenGauge, which is aimed at the gauge, leaves it
// running.
void Tutorial::TweenForcedCharge(float from, float to, float seconds) {
    SetForcedCharge(from);
    Tween::Value(&gameObject(), from, to, seconds, [](float value) { SetForcedCharge(value); });
}

Routine Tutorial::ForcedBatteryTutorial() {
    // While this is set HoldUpdate returns before it looks at the score, so the stage stays at
    // BatteryLevel for the whole lesson.
    if (tutorialPlayer) tutorialPlayer->stopMovement = true;
    TweenGauge(smallAnchorX_, 0.5f, batteryLargeScale, batteryLargeAnchoredPosition);
    co_await WaitForSeconds(GAUGE_SECONDS);

    for (size_t i = 0; i < batteryTutorialCoins.size(); ++i) {
        Coin* coin = batteryTutorialCoins[i];
        if (!coin) continue;
        coin->gameObject().SetActive(true);
        // Coins 0, 1 and 2 belong at x -2, 0 and 2; the middle one needs no move.
        if (i != 1) Tween::MoveX(coin->gameObject(), (static_cast<float>(i) - 1.0f) * 2.0f, GAUGE_SECONDS).SetEase(Ease::OutCirc);
        Tween::Scale(coin->gameObject(), Vec3(0.5f), GAUGE_SECONDS).SetEase(Ease::OutCirc);
    }
    co_await WaitForSeconds(GAUGE_SECONDS);
    co_await WaitForSeconds(REVEAL_DELAY);

    // Drained in proportion to the charge, refilled in full, then back to the real charge; each change has the
    // time of a full one to be seen.
    TweenForcedCharge(actualStartingBattery, 0.0f, FULL_CHARGE_SECONDS * actualStartingBattery);
    // The wait is that of a full drain whatever the charge. From 0.4 the drain takes 0.6 s, and
    // the gauge then rests empty for 0.9 s before it refills.
    co_await WaitForSeconds(FULL_CHARGE_SECONDS);
    TweenForcedCharge(0.0f, 1.0f, FULL_CHARGE_SECONDS);
    co_await WaitForSeconds(FULL_CHARGE_SECONDS);
    // A full battery is already back at its real charge. At 0.4 the way down is 0.6 of the gauge
    // and takes 0.9 s.
    if (actualStartingBattery < 1.0f) {
        const float back = (1.0f - actualStartingBattery) * FULL_CHARGE_SECONDS;
        TweenForcedCharge(1.0f, actualStartingBattery, back);
        co_await WaitForSeconds(back);
    }
    co_await WaitForSeconds(REVEAL_DELAY);

    TweenGauge(0.5f, smallAnchorX_, batterySmallScale, batterySmallAnchoredPosition);
    for (size_t i = 0; i < batteryTutorialCoins.size(); ++i) {
        Coin* coin = batteryTutorialCoins[i];
        if (!coin) continue;
        GameObject& object = coin->gameObject();
        // The outer coins slide to x -7 and 7 and are switched off on arrival, while the middle
        // one shrinks in place and stays active. These tweens last 0.65 s, the same as the two
        // waits below together (0.5 + 0.15), so the hero is let go about when they end.
        if (i != 1)
            Tween::MoveX(object, (static_cast<float>(i) - 1.0f) * 7.0f, 0.65f).SetEase(Ease::OutCirc).SetOnComplete([&object] {
                object.SetActive(false);
            });
        Tween::Scale(object, Vec3(0.25f), 0.65f).SetEase(Ease::OutCirc);
    }
    co_await WaitForSeconds(GAUGE_SECONDS);
    Hide(1);
    co_await WaitForSeconds(REVEAL_DELAY);
    if (tutorialPlayer) tutorialPlayer->stopMovement = false;
}

}  // namespace zk
