#pragma once
#include "pinball/table/CaseType.h"
#include "pinball/table/PinballTableConfig.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Bumper;
class Material;
class MeshRenderer;
class PinballCamera;
struct PinballModels;
class PinballPump;
class Plunger;
class RewardObject;
class Rigidbody;

/// The pinball table of its scene: the ball, the plunger, the prize bumpers and the case colours.
class PinballController : public SceneInstance<PinballController> {
public:
    /// Physics layers of the main ball and of the extra balls; extra balls pass through each other and the main ball.
    static constexpr int BALL_LAYER = 20;
    static constexpr int EXTRA_BALL_LAYER = 21;

    PinballCamera* pinballCamera = nullptr;
    GameObject* ball = nullptr;
    Vec3 ballStartPos{0};
    Vec3 ballStartSca{1};
    Plunger* plunger = nullptr;
    PinballPump* pump = nullptr;
    /// Parent of the prize bumpers of the case in play.
    GameObject* caseParent = nullptr;
    /// The table's root: balls leaving the plunger and extra balls live under it.
    GameObject* entirePinballParent = nullptr;
    CaseType currentCase = CaseType::Green;
    bool hasCase = false;
    /// The table's frame and floor, and every wall piece.
    MeshRenderer* caseMesh = nullptr;
    MeshRenderer* floorMesh = nullptr;
    std::vector<MeshRenderer*> wallMesh;
    std::vector<MeshRenderer*> pumpMesh;
    std::array<std::shared_ptr<Material>, CASE_TYPE_COUNT> caseMaterials{};
    std::array<std::shared_ptr<Material>, CASE_TYPE_COUNT> floorMaterials{};
    std::array<std::shared_ptr<Material>, CASE_TYPE_COUNT> pumpMaterials{};
    bool pinballStarted = false;
    bool ballFired = false;
    /// Optional hints the screen may hand over: the plunger's pull button, the drag hint and the pump hint.
    Ref<GameObject> pullButton;
    Ref<GameObject> handPullAnimation;
    Ref<GameObject> tapPumpAnimation;
    PinballTableConfig config;
    std::shared_ptr<const PinballModels> models;

    Event<Bumper&> OnBumperHit;
    /// The first bumper of a round to reach its hit count, with its prize.
    Event<Bumper&, const RewardObject&> OnPrizeWon;
    /// A ball fell into the drain; the main ball goes back to the plunger, an extra ball is removed.
    Event<GameObject&, bool> OnBallLost;
    Event<GameObject&> OnExtraBall;
    /// The lane gate shut behind the ball.
    Event<> OnBallPassed;
    /// The ball left the plunger.
    Event<> OnBallFired;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// The ball wears the current character (when the roster is loaded).
    void Setup();
    /// Ball back on its start pose, flags cleared; the prizes stay.
    void Reset();
    /// Play begins: the plunger takes touches.
    void StartPlay() { pinballStarted = true; }
    void ChangeActiveCaseColor(int state);
    /// Called by the lane gate when the ball has passed it.
    void BallPassed();
    void BallFired();
    bool HasActiveCase() const;

    /// Places the prize bumpers of a case on the table (replacing any earlier ones) and shows its colours.
    /// `savedIds` names the prizes of empty entries of `prizes`, looked up in the catalogue.
    void PlacePrizes(CaseType type, const std::vector<const RewardObject*>& prizes, const std::vector<std::string>& savedIds = {});
    /// The live prize bumpers.
    std::vector<Bumper*> bumpers() const;

    /// Called by a bumper that reached its hit count.
    void PrizeCompleted(Bumper& bumper);
    bool prizeReceived() const { return prizeReceived_; }
    /// Called by the drain.
    void BallDrained(GameObject& ballObject);
    /// Builds a ball (without its character) at a position of the table.
    GameObject* CreateBall(const std::string& name, Vec3 localPosition, bool extra);
    /// Puts the current character's model on a ball.
    void DressBall(GameObject& ballObject);
    void SetHint(const Ref<GameObject>& hint, bool shown);

private:
    GameObject* CreateBumper(bool big, Vec2 slot, CaseType type, int index, const RewardObject* reward);

    Vec3 savedGravity_{0, -9.81f, 0};
    bool gravityChanged_ = false;
    void ReturnMainBall();

    bool prizeReceived_ = false;
    bool mainBallReturning_ = false;
    std::vector<Ref<GameObject>> bumpers_;
};

}  // namespace zk
