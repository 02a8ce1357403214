#pragma once
#include "platform/core/Singleton.h"

#include <array>
#include <vector>

namespace zk {

class AnimatedUIMovement;
class Button;
class CanvasGroup;
class Component;
class GameObject;
class HelpButton;
class OutlineAnimation;
class Player;
class RectTransform;
class Text;

/// The menu of the scene "Main" over the idle hero: the play control, the bottom tabs, the wheel spin offered
/// for a rewarded ad (only while one is ready) and the way into a run.
class StartScreen : public SceneInstance<StartScreen> {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    /// (Re)builds the menu for the player's tutorial step.
    void SetStartScreen();
    /// Hides the menu and flies the camera to the first running pose, which starts the run.
    void StartGame();
    /// The touch-to-start control and the play button.
    void OnStartGame();
    void CharacterSelectScreen();
    void PinballScreen();
    void LoadTutorialButton();
    void LeaderboardButton();
    void AchievementsButton();
    /// The best score and the level go to the game-services boards before their screens open.
    void ReportScores();
    void WatchCoinAd();
    void WheelAdCallback(bool validated);
    void CheatButton();
    /// Plays the best run kept in the data folder again, then comes back here; a file that cannot be played is
    /// logged in one line and its button goes.
    void WatchBestRun();
    Routine ShowBottomTabsRoutine(std::vector<AnimatedUIMovement*> _tabsToShow);

    /// Whether the wheel spin for an ad is offered now.
    bool WheelAdShown() const;

    /// True from scene start until a run starts.
    bool shown = true;
    bool tabsShown = false;
    Player* player = nullptr;
    Text* touchToStartText = nullptr;
    Button* touchToStart = nullptr;
    Button* playButton = nullptr;
    Button* watchBestRunButton = nullptr;
    Button* customizeButton = nullptr;
    Button* pinballButton = nullptr;
    Button* facebookButton = nullptr;
    std::vector<AnimatedUIMovement*> moreButtons;
    AnimatedUIMovement* facebookTab = nullptr;
    AnimatedUIMovement* customizeTab = nullptr;
    AnimatedUIMovement* pinballTab = nullptr;
    /// Attention highlights: the pinball when a case is affordable, the customise tab for new items, else the wheel spin.
    OutlineAnimation* pinballAnimation = nullptr;
    OutlineAnimation* customizeAnimation = nullptr;
    OutlineAnimation* wheelSpinAnimation = nullptr;
    GameObject* wheelSpinAd = nullptr;
    Button* wheelSpinButton = nullptr;
    RectTransform* wheelSpinSprite = nullptr;
    std::array<Text*, 2> wheelSpinText{};
    CanvasGroup* canvasGroup = nullptr;
    /// The "?" under the level bar whose window tells the rules of the climb, the coins and the customising.
    HelpButton* helpButton = nullptr;

private:
    void Build();
    /// Points the highlights at what the player can afford or has not seen yet.
    void ShowHighlights();
    /// Points the tutorial's hand at a control of the menu once the tabs have slid in.
    void PointTutorialAt(Component* target, bool positiveSlope);
    static constexpr float TAB_SLIDE_SECONDS = 0.4f;
    /// Loads a scene through the loading screen, or says why it cannot yet.
    static void LoadIfPresent(const char* sceneName);
    std::vector<AnimatedUIMovement*> tabsToShow_;
    bool wheelAdAllowed_ = false;
    /// The wheel highlight's animation, played again when the wheel spin comes back with a new ad; −1 for none.
    int wheelHighlight_ = -1;
};

}  // namespace zk
