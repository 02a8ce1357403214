#pragma once
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

#include <string>

namespace zk {

class CharacterRewardObject;
class CharacterRig;
class Collider;
class PlayerAnimation;
class Rigidbody;
class Sharing;

/// The hero of a run: follows the finger sideways, climbs at a speed that grows with every special
/// passed, keeps the score, decides what kills it and runs the routines of a run's life.
class Player : public SceneInstance<Player> {
public:
    /// Raised at the first step of every death.
    static inline Event<> OnGameOver;
    /// Layer of the hero object while its solid collider is off (shield up or blinking): it meets nothing,
    /// while the trigger volume on its child keeps reporting.
    static constexpr int SHIELDED_LAYER = 12;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    /// What the trigger volume met (portals, obstacles while shielded), reported by its HeroTrigger.
    virtual void TriggerEntered(Collider& other);
    void OnBecameInvisible() override;
    void OnApplicationPause(bool paused) override;

    /// The current character changed: its track plays when it is owned (the hero's "Character" object
    /// rebuilds the model itself).
    void OnCharacterSelected(const CharacterRewardObject& selected);

    virtual void StartGame();
    /// The per-frame input and movement step.
    virtual void HoldUpdate();
    void GetShield();
    /// Counts a portal or power-up passed: clears the magnet, raises the speed step, flips the next special.
    void SpecialPassed();
    void ContinueRun();
    /// A new run in place, without reloading the scene.
    void RestartGame();

    virtual Routine GameOver();
    virtual Routine FinishGame();
    virtual Routine ContinueRunRoutine();
    Routine SuperArmorRoutine();
    Routine DelayGameStart();

    float CurrentSpeed() const { return speed; }
    /// The rig of the character model the hero wears now; null before the model is built.
    zk::CharacterRig* CharacterRig() const;
    /// The animation driver of the character model the hero wears now, taken from its rig.
    zk::PlayerAnimation* PlayerAnimation() const;
    /// Speed factor the hero accelerates to: 2.25 plus 0.15 per effective speed step.
    float TargetSpeed() const { return 2.25f + static_cast<float>(speedIndex - speedReduction) * 0.15f; }
    /// Maps a screen x in pixels onto the lane (the inverse is what a finger must do to reach a lane x).
    float LaneXOfScreenX(float screenX) const;
    float ScreenXOfLaneX(float laneX) const;

    Rigidbody* rigidBody = nullptr;
    Collider* triggerCollider = nullptr;
    Collider* physicsCollider = nullptr;
    GameObject* reviveParticles = nullptr;
    /// One burst kept with the hero for every coin pickup; its particles stay where the coin was.
    GameObject* coinParticles = nullptr;
    int continueCount = 0;
    int continueNumberLimit = 3;
    bool startedMoving = false;
    bool gameStarted = false;
    bool gameOver = false;
    GameObject* playerCharacter = nullptr;
    int speedIndex = 0;
    int speedReduction = 0;
    int preContinueScore = 0;
    int continueExtraScore = 0;
    float speed = 0;
    float xBound = 2.5f;
    bool stopMovement = false;
    bool isBoosting = false;
    Vec3 bankAxis{0, 0, 1};
    float maxBank = 270.0f;
    bool isShielded = false;
    bool isMagnetized = false;
    GameObject* shieldParticles = nullptr;
    /// One burst kept with the hero, played where the bubble was when an obstacle breaks it.
    GameObject* shieldPopParticles = nullptr;
    /// The magnet aura: a child with a trigger tagged "Magnet", active while magnetised.
    GameObject* magnetParticles = nullptr;
    float shieldDecayTimer = 1000.0f;
    RoutineHandle shieldDecayRoutine;
    int currentTouchID = -1;
    Sharing* sharing = nullptr;
    Vec3 inputPosition{0, 0, 0};

    /// Deaths over the scene's life (for the run report), those by falling out of view, and portals passed.
    int deaths = 0;
    int screenDeaths = 0;
    int portalsPassed = 0;

    /// Bursts the kept coin effect at `worldPos` in `color`, with the count its look gives.
    void BurstCoinParticles(Vec3 worldPos, Color color);

    /// Whether the solid collider can touch (and so kill); off while shielded or blinking.
    bool SolidActive() const { return solidActive_; }

protected:
    void SetSolidActive(bool active);
    /// Takes the banking axis of the current character's skin.
    void SetBankAxis();
    void ClearMagnet();
    bool CanOfferContinue() const;
    /// Bursts the equipped skin's death effect where the hero is; one effect is kept per look and reused.
    void SpawnLoseParticles();

private:
    static constexpr float INPUT_FOLLOW_SECONDS = 0.025f;
    bool solidActive_ = true;
    bool listensForCharacters_ = false;
    Vec3 inputFrom_{0}, inputTo_{0};
    float inputElapsed_ = 0;
    bool inputEasing_ = false;
    Ref<GameObject> loseParticles_;
    std::string loseParticlesName_;
};

}  // namespace zk
