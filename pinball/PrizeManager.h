#pragma once
#include "economy/Currency.h"
#include "economy/RewardObject.h"
#include "platform/core/Singleton.h"
#include "services/PrizeGiver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class AnimatedUIMovement;
class Button;
class CanvasGroup;
class Image;
class Material;
class MeshRenderer;
class ParticleSystem;
class PrizeButtonOutline;
class RectTransform;
class Scene;
class SharingPrize;
class Text;
class Texture;
struct LevelReward;

/// One button of the panel: what it does, what it says and its outline animation (-1 none).
struct PrizeButton {
    std::function<void()> action{};
    std::string text{};
    int animation = -1;
};

/// What the panel is asked to show: its buttons, the rewards one after another with the names that replace theirs,
/// whether the items are rented, and whether an owned item is unlocked again rather than paid as its duplicate value.
struct PrizeReveal {
    std::vector<PrizeButton> buttons{};
    std::vector<PrizeReward> rewards{};
    std::vector<std::string> forcedNames{};
    bool rental = false;
    bool noDuplicate = false;
};

/// The full-screen panel every reward reaches the player through: it shows rewards one after another, has its
/// `giver` give each as it appears, and has it pay the collected coins on closing.
class PrizeManager : public SceneInstance<PrizeManager> {
public:
    /// The layer of the panel's models, seen only by the panel's own camera.
    static constexpr int PRIZE_LAYER = 5;

    void Awake() override;
    /// Called once before the first frame; the panel's parts exist: its hidden buttons wake once and sleep.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    /// Shows the rewards one by one with the same buttons. While a reveal animates, the rewards queue up.
    void Show(PrizeReveal reveal);
    /// One localised continue button that advances the panel.
    void ShowWithContinue(std::vector<PrizeReward> rewards, bool rental = false);
    /// The level-up coins: the level part on, the names in gold.
    void ShowLevelRewards(const std::vector<LevelReward>& rewards);

    /// Goes to the next reward, or pays the collected coins and closes (fading the panel when `hideCanvasGroup`).
    void Hide(bool hideCanvasGroup);
    void Hide() { Hide(true); }
    /// Equips the reward on display and closes; elsewhere than "Main" it then loads "Main".
    void EquipButton();
    /// Gives everything still queued behind the reward on display (a scene change or quitting).
    void GiveRemainingPrizes();
    /// Places a model where the character template stands, turned to face the camera, on the panel's layer.
    void PrepareModel(GameObject& model);
    /// The tallest a prize model may stand, in world units (0: any height).
    float modelMaxHeight = 0;
    static void SetLayerRecursively(GameObject& go, int layerNumber);
    /// Shrinks a model taller than `modelMaxHeight` about its middle.
    void FitModel(GameObject& model) const;
    void SetupButtons(const std::vector<PrizeButton>& _buttons);

    /// A coin reward the panel keeps alive for as long as it is queued.
    static PrizeReward Coins(BatteryState color, int32_t amount);
    /// A catalogue reward, borrowed.
    static PrizeReward Borrow(const RewardObject* reward);

    /// Photographs the reward on display and hands the postcard to the share sheet (the panel's share button).
    void ShareButton();
    /// A copy of the model on display under `parent`, for the prize postcard; null for coins and tracks.
    GameObject* CopyShownModel(GameObject& parent);

    /// The panel is open (showing or animating a reward).
    bool IsShowing() const;
    bool IsAnimating() const { return showing_; }

    /// Hooks the higher folders set: the run camera's confetti, releasing the hero's steering after a tap on the
    /// panel, rebuilding the start screen when the panel closes over a run that has not started, the tutorial pointer,
    /// and playing a track that was equipped (keeping the playback time).
    static inline std::function<void()> playConfetti;
    static inline std::function<void()> releaseRunInput;
    static inline std::function<void()> rebuildStartScreen;
    static inline std::function<void(RectTransform&)> pointTutorialAt;
    static inline std::function<void(const TrackRewardObject&)> playTrack;

    std::vector<PrizeReward> currentRewards;
    CanvasGroup* canvasGroup = nullptr;
    GameObject* characterModelParent = nullptr;
    GameObject* characterParticleParent = nullptr;
    ParticleSystem* characterMainParticle = nullptr;
    ParticleSystem* characterSmallParticle = nullptr;
    /// The reveal's confetti: the panel's own, drawn with the prize over its dim sheet, which would hide the run
    /// camera's.
    ParticleSystem* confettiEffect = nullptr;
    /// Where models are placed and how large (the character template's local position and scale).
    GameObject* characterTemplate = nullptr;
    GameObject* spriteParent = nullptr;
    Image* spriteIcon = nullptr;
    MeshRenderer* coinModel = nullptr;
    /// Coin looks: 0 green, 1 yellow, 2 red, 3 universal.
    std::vector<std::shared_ptr<Material>> coinMaterials;
    AnimatedUIMovement* nameBar = nullptr;
    AnimatedUIMovement* leftBorder = nullptr;
    AnimatedUIMovement* rightBorder = nullptr;
    AnimatedUIMovement* duplicateText = nullptr;
    AnimatedUIMovement* coin = nullptr;
    AnimatedUIMovement* plusText = nullptr;
    Text* plusTextLabel = nullptr;
    GameObject* extraTextParent = nullptr;
    Text* subText = nullptr;
    Text* flavorText = nullptr;
    Text* rewardName = nullptr;
    GameObject* currentPrizeParent = nullptr;
    SharingPrize* sharing = nullptr;
    Button* shareButton = nullptr;
    int32_t usedButtons = 0;
    std::vector<Button*> buttons;
    std::vector<PrizeButtonOutline*> buttonAnimations;
    std::vector<Text*> buttonTexts;
    std::shared_ptr<Texture> trackSprite;
    std::vector<PrizeButton> currentButtons;
    GameObject* levelPanel = nullptr;
    Image* levelMeter = nullptr;
    Text* levelText = nullptr;
    Text* expPercentage = nullptr;
    std::vector<std::string> currentForcedNames;
    bool currentNoDuplicates = false;
    PrizeGiver giver;
    bool isFogEnabled = false;
    RoutineHandle ShowingRoutine;

private:
    Routine ShowRoutine();
    Routine ShareRoutine();
    void PresentFirst(bool rental);
    void PresentCoins(const CoinRewardObject& coins);
    void PresentItem(const RewardObject& reward);
    GameObject* BuildModel(const RewardObject& reward);
    void SetRarityLine(RewardTier tier);
    void SetParticles(bool on, Color color);
    void ShowButtons();
    void RegisterBackButton();
    void ForgetBackButton();
    void ClearModels();
    void SetLevelPart();

    bool showing_ = false;
    bool open_ = false;
    Button* backTarget_ = nullptr;
};

}  // namespace zk
