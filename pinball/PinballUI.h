#pragma once
#include "economy/Currency.h"
#include "economy/DateTime.h"
#include "pinball/PinballCaseManager.h"
#include "platform/core/Routine.h"
#include "platform/core/Singleton.h"

#include <array>
#include <string>
#include <vector>

namespace zk {

class AnimatedUIMovement;
class Button;
class HelpButton;
class CanvasGroup;
class CaseHandler;
class CaseHandlerUI;
class CasePrizePreview;
class Image;
class LanguageText;
class RewardObject;
class SharingPrize;
class Text;
class Toggle;

/// The screen of the pinball scene: the prompt with the case of the battery state, its prize previews, the play
/// button with the price, the count-down to the midnight cases and the advertisement reset; during play the pump;
/// after a prize the reveal with another round or the way back.
class PinballUI : public SceneInstance<PinballUI> {
public:
    static constexpr float animationTime = 0.3f;
    /// Seconds each prize preview stays before the next one.
    static constexpr float PREVIEW_SECONDS = 5.0f;

    CanvasGroup* pinballPrompt = nullptr;
    AnimatedUIMovement* pinballMenuAnim = nullptr;
    AnimatedUIMovement* pinballBackAnim = nullptr;
    AnimatedUIMovement* pinballResetAnim = nullptr;
    Button* backButton = nullptr;
    Button* resetButton = nullptr;
    /// The "?" beside the back button and the window explaining the table.
    HelpButton* helpButton = nullptr;
    Text* resetText = nullptr;
    Text* caseTimerText = nullptr;
    GameObject* promptScrim = nullptr;
    SharingPrize* sharingPrizeScript = nullptr;
    std::vector<Toggle*> prizeButtons;
    std::vector<Image*> prizeButtonIcons;
    Button* playButton = nullptr;
    Image* playCoinImage = nullptr;
    /// The price coin's emblem, shown in the colour-blind mode.
    Image* playCoinEmblem = nullptr;
    Text* playButtonText = nullptr;
    /// The localised "play" label shown instead of the price when the wallet cannot pay.
    Text* playButtonLanguageText = nullptr;
    GameObject* universalTag = nullptr;
    Text* universalTagText = nullptr;
    RoutineHandle autoRotateRoutine;
    Image* reminderMask = nullptr;
    CanvasGroup* controlGroup = nullptr;
    Button* pumpButton = nullptr;
    /// How to launch, shown while the ball waits on the plunger.
    Text* launchHintText = nullptr;
    CaseHandlerUI* caseCard = nullptr;
    Currency spend;
    bool prizeReceived = false;
    DateTime midnight;
    CaseHandler* currentCase = nullptr;
    /// The prize preview: an icon in the prize's colour with its name, turning while shown.
    GameObject* preview = nullptr;
    Text* previewText = nullptr;
    GameObject* currentPreviewParent = nullptr;
    Image* previewIcon = nullptr;
    /// The 3D model of the previewed prize, drawn into the preview parent's rectangle (pictures use `previewIcon`).
    CasePrizePreview* prizePreview = nullptr;
    /// This scene's copies of the four current cases.
    CaseHandler* greenCase = nullptr;
    CaseHandler* yellowCase = nullptr;
    CaseHandler* redCase = nullptr;
    CaseHandler* multiCase = nullptr;
    /// The fixed prizes of the tutorial's case, by unlock id.
    std::vector<std::string> forcedItemsTutorial;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void ShowPrompt();
    /// Puts `_case` in front of the player: its prizes on the toggles, its price on the play button, the case on the table.
    void CreatePromptCase(CaseHandler* _case);
    void PlayButtonCostSetup();
    /// Pays for the case in play and starts the round; does nothing when the wallet cannot pay or no prize is left.
    void PlayCase();
    void PreviewPrize(bool value, const RewardObject* reward);
    void ShowPreview(const RewardObject& reward);
    void HidePreview();
    /// Pays for new cases with a rewarded advertisement.
    void ReRollAd();
    void ReRollAdCallback(bool validated);
    /// A bumper was completed: the round ends with the prize reveal.
    void ShowRewardScreen(const RewardObject& _reward);
    void RestartPinball();
    void BackToGame();

    /// The round was paid and its prize not yet won.
    bool roundPaid() const { return paid_ && !prizeReceived; }
    /// The prizes of the case in play, kept alive while the table shows them.
    const CasePrizes& prompted() const { return prompted_; }
    /// "{hours:00} : {minutes:00} : {seconds:00}" of a time left.
    static std::string FormatRemaining(int64_t ticks);
    /// Adds `FormatRemaining(ticks)` to the end of `text`.
    static void AppendRemaining(std::string& text, int64_t ticks);
    /// The start of the day after `now`, keeping the fraction of a second.
    static DateTime NextMidnight(const DateTime& now);

private:
    void Build();
    void SetupTable();
    void ResetTable();
    Routine CyclePreviews(CasePrizes targetPrizes, float startDelay);
    Routine StartPlayAfterDelay();
    Routine ScreenshotAfterDelay();
    void CountDown();
    void LoadScene(const char* name);
    CaseHandler* CaseOfBattery() const;
    /// A slot of the case in play still holds a prize (all of them may be claimed or unknown).
    bool HasPrizeLeft() const;

    /// The midnight whose new cases were last made; a scene loaded in its last second counts to the next one.
    static inline DateTime lastMidnightReached_;
    CasePrizes prompted_;
    bool paid_ = false;
    bool started_ = false;
    bool playable_ = false;
    /// The dark rim the play button's coin sits in; shown and hidden with the coin.
    GameObject* playCoinRim_ = nullptr;
    GameObject* pullHint_ = nullptr;
    GameObject* pumpHint_ = nullptr;
    std::string countdownPrefix_;
    std::string countdownText_;
    int64_t countdownShownSecond_ = -1;
};

}  // namespace zk
