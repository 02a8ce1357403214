#pragma once
#include "economy/BatteryState.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Singleton.h"

#include <array>
#include <vector>

namespace zk {

class AnimatedUIMovement;
class Canvas;
class CanvasGroup;
class CoinCollectionAnimation;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;

/// The head-up display that outlives scene loads: score or best, the four coin counters, the battery gauge,
/// the level meter with its particle and the experience panel. It owns the run's score and the battery refresh.
class PersistentUI : public Singleton<PersistentUI> {
public:
    /// Fill fractions at which the level meter's particle path bends.
    static constexpr float expPathBendOne = 0.37f;
    static constexpr float expPathBendTwo = 0.45f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    void ChangeScore(int _score);
    void ShowGameScore();
    /// Records a new best in the save and shows the best with its label.
    void ShowHighScore();
    void UpdateExpBar();
    void LevelUpAnimation();
    void CheatButton();
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode);
    /// Shows the points just turned into experience on the sliding panel.
    void ShowExpScore(int points);
    void HideExpScore(bool instant);
    void SetExpPercentageShown(bool shown);

    /// Where the level meter's particle sits for fill `f` on the path p0..p3 (local positions).
    static Vec2 ExpParticlePosition(float f, const std::array<Vec2, 4>& path);

    /// The forced charge when one lies in [0, 1], else the real one.
    float GetBatteryLevel() const;
    BatteryState GetBatteryState() const;
    void SetBatteryLevel(float _amount);
    /// Forces a charge as the tutorial and the debug slider do; a value outside [0, 1] releases it.
    void BatteryLevelCheat(float _value);

    int score = 0;
    /// The number the score text shows (the score in a run, the best in the menu).
    int shownScore = 0;
    /// Fill amount of the battery gauge.
    float batteryFill = 1.0f;
    float forcedBatteryLevel = 1000.0f;
    RoutineHandle periodicBatteryCheck;

    Canvas* canvas = nullptr;
    Text* scoreText = nullptr;
    Text* bestText = nullptr;
    Text* greenCurrency = nullptr;
    Text* yellowCurrency = nullptr;
    Text* redCurrency = nullptr;
    Text* universalCurrency = nullptr;
    Image* batteryFillImage = nullptr;
    GameObject* batteryParent = nullptr;
    Image* levelMeter = nullptr;
    Image* levelledUpBar = nullptr;
    Text* levelText = nullptr;
    Text* expPercentage = nullptr;
    AnimatedUIMovement* expScorePanel = nullptr;
    Text* expScore = nullptr;
    /// The sparks the meter's head sheds while experience fills; they stay where they fell as the head moves on.
    ParticleSystem* expParticle = nullptr;
    /// The glowing dot that marks the meter's head; the sparks ride with it.
    Image* expParticleHead = nullptr;
    std::array<RectTransform*, 4> expParticlePath{};
    CoinCollectionAnimation* coinAnimation = nullptr;
    /// The gauge's emblem; shown only in the colour-blind mode.
    Image* batteryEmblem() const { return batteryEmblem_; }
    /// A coin counter's emblem, by battery state (green, yellow, red).
    Image* coinEmblem(BatteryState state) const { return coinEmblems_.at(static_cast<size_t>(state)); }
    /// The HUD's top bar; tests and the bot read where the counters are.
    GameObject* topBar = nullptr;

private:
    void ShowForScene(const std::string& sceneName);
    Routine PeriodicBatteryCheck();
    bool Forced() const { return forcedBatteryLevel >= 0.0f && forcedBatteryLevel <= 1.0f; }
    void Build();
    void WireCounters();
    void ApplyBatteryLook();
    /// In the colour-blind mode: the emblems on the three battery coin counters and the gauge's current one.
    void ShowEmblems();
    std::array<Image*, 3> coinEmblems_{};
    Image* batteryBadge_ = nullptr;
    Image* batteryEmblem_ = nullptr;
    void PayLevelRewards();
    bool countersWired_ = false;
    ListenerId sceneListener_ = 0;
    /// The battery gauge, the level caption and its meter.
    std::vector<GameObject*> levelRow_;
    bool listening_ = false;
    int shownExpPoints_ = 0;
};

}  // namespace zk
