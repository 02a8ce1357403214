#pragma once
#include "platform/core/Singleton.h"
#include "platform/ui/Layout.h"

#include <vector>

namespace zk {

class Button;
class CanvasGroup;
class GameObject;
class Image;
class LeaderboardUI;
class OutlineAnimation;
class OutlineTextAnimation;
class RectTransform;
class Text;

/// The overlay of a death: it offers a continue (the first for a rewarded ad, then 25 and 50 universal
/// coins), takes the payment or the ad and hands back to the hero; when the run is over it shows the final
/// panel with the score, the prompts and the restart and back buttons.
class GameOverScreen : public SceneInstance<GameOverScreen> {
public:
    /// Base delay and length of the panel animations.
    static constexpr float animationTime = 0.15f;
    static constexpr int CONTINUE_COST_STEP = 25;

    enum class State { Hidden, AdOffer, CoinOffer, FinalPanel };

    void Awake() override;
    void OnEnable() override { HideCanvas(); }

    void AttemptShowContinue();
    void ShowGameOverScreen();
    void HideCanvas();
    void ShowCanvas();
    void Reset();
    void ShowContinueAdPrompt();
    void ShowContinueCoinPrompt();
    void WatchContinueAd();
    void ContinueAdCallback(bool validated);
    void UseCoinsToContinue(RectTransform* _buttonRect);
    void DeclineContinueAd();
    void ShowLeaderboard();
    void BackToMain();
    /// Plays the run just ended again from its recording, then comes back to the start screen.
    void WatchReplay();
    /// The run just ended can be watched: it was recorded, and no replay plays now.
    static bool ReplayOffered();
    void NewHighScore();
    void OnUpdatePinballMask(float amount);
    void OnUpdateLeaderboardMask(float amount);
    /// After the best score is reported: loads the global scores and lists them in the panel, or hides the
    /// list when there are none.
    void ShowGlobalScores();

    /// What the overlay shows now (for the bot and the tests).
    State state() const;
    /// The universal coins the next continue costs for a continue count.
    static int ContinueCost(int continueCount) { return continueCount * CONTINUE_COST_STEP; }

    CanvasGroup* continueAdGroup = nullptr;
    CanvasGroup* coinsContinueAdGroup = nullptr;
    Text* continueCostText = nullptr;
    std::vector<Text*> currentScore;
    Text* continueText = nullptr;
    std::vector<Text*> continueCounter;
    CanvasGroup* gameOverCanvas = nullptr;
    CanvasGroup* baseGameOverGroup = nullptr;
    Button* restartButton = nullptr;
    Button* backButton = nullptr;
    Button* watchReplayButton = nullptr;
    Button* watchAdButton = nullptr;
    Button* payCoinsButton = nullptr;
    std::vector<Button*> declineButtons;
    CanvasGroup* pinballPromptGroup = nullptr;
    Image* pinballMask = nullptr;
    GameObject* pinballIcon = nullptr;
    Button* pinballButton = nullptr;
    /// Rings that pulse around the pinball and leaderboard prompts while they are up.
    OutlineAnimation* pinballAnimation = nullptr;
    OutlineAnimation* leaderboardAnimation = nullptr;
    /// Copies of the new-high-score label that swell off it.
    OutlineTextAnimation* highScoreAnimation = nullptr;
    GameObject* highScoreText = nullptr;
    /// The in-panel list of global scores, under the final panel.
    LeaderboardUI* leaderboard = nullptr;
    CanvasGroup* leaderboardPromptGroup = nullptr;
    Image* leaderboardMask = nullptr;
    GameObject* leaderboardIcon = nullptr;
    Text* finalScoreText = nullptr;
    Text* finalBestText = nullptr;
    /// Scene setting: show the pinball prompt on the final panel.
    bool promptPinball = true;

private:
    Routine ShowRoutine();
    void Build();
    void FadeIn(CanvasGroup* group, float seconds, float delay);
    void HidePrompt(CanvasGroup* group);
    void ShowPrompt(CanvasGroup* group, GameObject* icon, Image* mask, OutlineAnimation* highlight, float iconDelay);
    int bestAtRunStart_ = 0;
    LayoutRect backAlone_, backBesideReplay_;
};

}  // namespace zk
