/*
 * Runs one round on the table: it dresses and resets the ball, places prize bumpers, and reports
 * what happens through events. Flippers, plunger, gate, drain and pump do not need to know each
 * other; they meet in shared flags such as ballFired and prizeReceived_. A drained main ball is
 * only marked at first and moved in the next LateUpdate, while a drained extra ball leaves the
 * pump's list and is destroyed. Awake changes world gravity and layer collisions, and OnDestroy
 * puts them back.
 */
#include "pinball/table/PinballController.h"

#include "customisation/CharacterLooks.h"
#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "economy/LevelManager.h"
#include "economy/RewardObject.h"
#include "economy/UnlocksManager.h"
#include "pinball/table/Ball.h"
#include "pinball/table/Bumper.h"
#include "pinball/table/PinballCamera.h"
#include "pinball/table/PinballModels.h"
#include "pinball/table/PinballPump.h"
#include "pinball/table/Plunger.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "services/AnalyticsManager.h"
#include "shell/AudioManager.h"
#include "shell/LoadingManager.h"

#include <algorithm>

namespace zk {

void PinballController::Awake() {
    RegisterInstance();
    // The old gravity must be read before it is replaced. The flag set below lets OnDestroy
    // restore it only if this method ran, so the default in savedGravity_ is never forced on the
    // world.
    savedGravity_ = Physics::gravity();
    Physics::SetGravity(config.gravity);
    gravityChanged_ = true;
    Physics::IgnoreLayerCollision(BALL_LAYER, EXTRA_BALL_LAYER);
    Physics::IgnoreLayerCollision(EXTRA_BALL_LAYER, EXTRA_BALL_LAYER);
    if (ball) {
        ballStartPos = ball->transform().localPosition();
        ballStartSca = ball->transform().localScale();
    }
}

// Setup comes before Reset because it records the start pose that Reset then puts the ball on.
void PinballController::Start() {
    Setup();
    Reset();
    if (AnalyticsManager::instance) AnalyticsManager::instance->EnterPinball();
    // Without a case the battery state picks the colours, and a negative state is raised to 0, the
    // first entry.
    ChangeActiveCaseColor(hasCase ? static_cast<int>(currentCase)
                                  : std::max(0, static_cast<int>(LevelManager::CurrentBatteryState())));
}

void PinballController::OnDestroy() {
    // Gravity belongs to the whole world; the next scene gets back what it had.
    if (gravityChanged_) Physics::SetGravity(savedGravity_);
    Physics::IgnoreLayerCollision(BALL_LAYER, EXTRA_BALL_LAYER, false);
    Physics::IgnoreLayerCollision(EXTRA_BALL_LAYER, EXTRA_BALL_LAYER, false);
}

void PinballController::Setup() {
    // The title of the start screen comes in with the loading screen; the table is played without it.
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();
    if (AudioManager::instance && CharacterManager::instance) {
        if (const TrackRewardObject* track = CharacterManager::instance->currentCharacter.track) {
            AudioSource* music = AudioManager::instance->BGMAudioSource;
            AudioManager::instance->PlayAudioClip(static_cast<BGMType>(track->bgmType), 1.0f, 1, music ? music->time() : 0.0f);
        }
    }
    if (!ball) return;
    // The first child is the ball's own shell; anything after it is an earlier character.
    for (size_t i = ball->childCount(); i > 1; --i) GameObject::Destroy(ball->GetChild(i - 1));
    // The start pose is read again from where the ball is now, so call this while the ball rests
    // at its start. Called in mid-play, it would make the current spot the new start.
    ballStartPos = ball->transform().localPosition();
    ballStartSca = ball->transform().localScale();
    DressBall(*ball);
}

// Puts a copy of the current character under the ball. Without a roster, a current character or a
// generated model the ball keeps its plain look, so callers need no check of their own.
void PinballController::DressBall(GameObject& ballObject) {
    CharacterManager* roster = CharacterManager::instance;
    if (!roster || !roster->currentCharacterObject) return;
    CharacterRig* rig = nullptr;
    GameObject* model = roster->GenerateCharacterGameObject(*roster->currentCharacterObject, rig, &ballObject);
    if (!model) return;
    // Only the ball's own sphere may touch the table; the model's colliders would otherwise take
    // part in its contacts.
    for (Collider* collider : model->GetComponentsInChildren<Collider>(true)) collider->SetEnabled(false);
    // The model's own scale is read before it is overwritten, so differently sized characters keep
    // their proportions. A ball radius of 0.35 gives 0.35 * 1.6 = 0.56, the same factor as the
    // fallback without models.
    const float templateScale = model->transform().localScale().x;
    model->transform().SetLocalPosition(Vec3(0));
    model->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    model->transform().SetLocalScale(Vec3(1) * templateScale * (models ? models->ballRadius * 1.6f : 0.56f));
    if (rig) rig->SetParticlesState(false);
    for (ParticleSystem* particles : model->GetComponentsInChildren<ParticleSystem>(true)) particles->Stop(true);
    // The ball becomes a bubble around its rider.
    if (models && ballObject.childCount() > 0)
        if (auto* shell = ballObject.GetChild(0)->GetComponent<MeshRenderer>()) shell->SetSharedMaterial(models->bubbleMaterial);
}

// Starts a round afresh without touching the bumpers. The pump is reset even when there is no
// ball, so extra balls of the last round do not linger.
void PinballController::Reset() {
    pinballStarted = false;
    ballFired = false;
    Plunger::released = false;
    prizeReceived_ = false;
    if (pump) pump->ResetRound();
    if (!ball) return;
    // The parent is put right first, because the start position and scale below are local to it.
    if (entirePinballParent && ball->parent() != entirePinballParent) ball->SetParent(entirePinballParent, false);
    ball->transform().SetLocalPosition(ballStartPos);
    ball->transform().SetLocalScale(ballStartSca);
    if (auto* body = ball->GetComponent<Rigidbody>()) {
        // The ball stays in the table's plane and spins about z only.
        body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationY);
        // Speed left over from the last round would otherwise carry the ball off its start
        // position.
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
    }
    if (plunger) plunger->ready = false;
    // Ends with the ball active whatever it was before, also after PinballPump::HideAllBalls
    // switched it off.
    ball->SetActive(false);
    ball->SetActive(true);
}

void PinballController::ChangeActiveCaseColor(int state) {
    // The state indexes three arrays of CASE_TYPE_COUNT entries below, so a value outside them is
    // replaced before use.
    if (state < 0 || state >= CASE_TYPE_COUNT) {
        Log::Warning("Pinball case colour {} is not a case; the red case's colours are shown.", state);
        state = static_cast<int>(CaseType::Red);
    }
    const size_t i = static_cast<size_t>(state);
    // A missing material leaves the part with the one it already wears.
    if (caseMesh && caseMaterials[i]) caseMesh->SetSharedMaterial(caseMaterials[i]);
    if (floorMesh && floorMaterials[i]) floorMesh->SetSharedMaterial(floorMaterials[i]);
    for (MeshRenderer* wall : wallMesh)
        if (wall && caseMaterials[i]) wall->SetSharedMaterial(caseMaterials[i]);
    for (MeshRenderer* part : pumpMesh)
        if (part && pumpMaterials[i]) part->SetSharedMaterial(pumpMaterials[i]);
}

void PinballController::BallPassed() {
    BallFired();
    OnBallPassed.Invoke();
}

// May be called again for the same shot, as BallPassed does: the hints are set each time, but
// OnBallFired goes out only on the change from false to true. Reset and a drained main ball clear
// the flag, so the next shot raises the event again.
void PinballController::BallFired() {
    const bool wasFired = ballFired;
    ballFired = true;
    SetHint(pullButton, false);
    SetHint(handPullAnimation, false);
    SetHint(tapPumpAnimation, true);
    if (!wasFired) OnBallFired.Invoke();
}

void PinballController::SetHint(const Ref<GameObject>& hint, bool shown) {
    if (GameObject* h = hint.get()) h->SetActive(shown);
}

bool PinballController::HasActiveCase() const { return hasCase && ball && ball->activeInHierarchy(); }

// Entries that are gone or about to be destroyed are skipped, so callers get only pointers they
// can use now. The list is built anew on each call and should not be kept across frames.
std::vector<Bumper*> PinballController::bumpers() const {
    std::vector<Bumper*> out;
    for (const Ref<GameObject>& b : bumpers_)
        if (GameObject* o = b.get(); o && !o->destroyRequested())
            if (auto* bumper = o->GetComponent<Bumper>()) out.push_back(bumper);
    return out;
}

// Splits the n entries in two: the first n / 2 + 1 go to the small bumpers and the rest to the big
// ones. Each group starts at a random entry and wraps around, so a group with more slots than
// entries repeats its prizes.
void PinballController::PlacePrizes(CaseType type, const std::vector<const RewardObject*>& prizes,
                                    const std::vector<std::string>& savedIds) {
    for (const Ref<GameObject>& b : bumpers_)
        if (GameObject* o = b.get()) GameObject::Destroy(o);
    bumpers_.clear();
    currentCase = type;
    hasCase = true;
    prizeReceived_ = false;

    // Entries are counted by the saved list when there is one, as the case keeps it.
    const int n = static_cast<int>(savedIds.empty() ? prizes.size() : savedIds.size());
    // A prize object wins over a saved id at the same place; the catalogue is asked only where the
    // object is missing.
    auto prizeAt = [&](int k) -> const RewardObject* {
        if (k < 0) return nullptr;
        if (static_cast<size_t>(k) < prizes.size() && prizes[static_cast<size_t>(k)]) return prizes[static_cast<size_t>(k)];
        if (static_cast<size_t>(k) < savedIds.size() && UnlocksManager::instance)
            return UnlocksManager::instance->GetUnlockWithID(savedIds[static_cast<size_t>(k)]);
        return nullptr;
    };
    // For n = 6, h is 4: small slots share entries 0 to 3 and big slots entries 4 and 5. With r =
    // 1 the small slots get 1, 2, 3, 0, 1 and so on. For n = 0, h is still 1, which keeps the
    // modulo valid, and the k < n test below leaves those bumpers without a prize.
    const int h = n / 2 + 1;
    const int r = Random::Range(0, h);
    const auto& smallSlots = config.smallBumper.slots;
    for (size_t c = 0; c < smallSlots.size(); ++c) {
        const int k = (static_cast<int>(c) + r) % h;
        CreateBumper(false, smallSlots[c], type, static_cast<int>(c), k < n ? prizeAt(k) : nullptr);
    }
    // One or two entries leave nothing for the big slots, so no big bumpers are built and the
    // modulo by bigCount is never reached with 0.
    const int bigCount = n - h;
    if (bigCount > 0) {
        const int r2 = Random::Range(0, bigCount);
        const auto& bigSlots = config.bigBumper.slots;
        for (size_t i = 0; i < bigSlots.size(); ++i) {
            // The big group's entries begin at h, so no entry is used by both groups. The bumper
            // index likewise carries on after the small slots and stays unique on the table.
            const int k = h + (static_cast<int>(i) + r2) % bigCount;
            CreateBumper(true, bigSlots[i], type, static_cast<int>(i + smallSlots.size()), prizeAt(k));
        }
    }
    ChangeActiveCaseColor(static_cast<int>(type));
}

// Builds a bumper that works without models too: collider, hit limits and reward are set either
// way, and only the visible parts and sparks depend on them.
GameObject* PinballController::CreateBumper(bool big, Vec2 slot, CaseType type, int index, const RewardObject* reward) {
    GameObject* parent = caseParent ? caseParent : &gameObject();
    const BumperKind& kind = big ? config.bigBumper : config.smallBumper;
    GameObject* root = parent->AddChild(big ? "Big Prize Bumper" : "Small Prize Bumper");
    root->transform().SetLocalPosition(Vec3(slot, 0));
    auto* collider = root->AddComponent<CylinderCollider>();
    collider->SetRadius(kind.radius);
    collider->SetHeight(1.0f);
    collider->SetDirection(2);
    auto* bumper = root->AddComponent<Bumper>();
    bumper->type = type;
    bumper->index = index;
    bumper->maxTimesHit = kind.maxTimesHit;
    bumper->kick = kind.kick;

    // The swelling part stands out of the board towards the player: its local y is the board's normal.
    GameObject* mesh = root->AddChild("Mesh");
    // This turn carries local +y to -z, away from the floor face at z = 0.45. The y offsets below
    // therefore stack the ring, the fill and the icon towards the player.
    mesh->transform().SetLocalEulerAngles(Vec3(-90, 0, 0));
    bumper->mesh = mesh;
    if (models) {
        GameObject* body = mesh->AddChild("Body");
        // The unit cylinder has radius 0.5, so twice the kind's radius makes the body as wide as
        // its collider.
        body->transform().SetLocalScale(Vec3(kind.radius * 2.0f, 0.8f, kind.radius * 2.0f));
        body->AddComponent<MeshRenderer>(models->unitCylinder, models->bumperMaterial);
        GameObject* ring = mesh->AddChild("Rarity Circle");
        ring->transform().SetLocalPosition(Vec3(0, 0.42f, 0));
        ring->transform().SetLocalScale(Vec3(kind.radius * 0.92f));
        bumper->rarityCircle = ring->AddComponent<MeshRenderer>(models->ring, models->postMaterial);
        GameObject* fillHolder = mesh->AddChild("Progress");
        fillHolder->transform().SetLocalPosition(Vec3(0, 0.42f, 0));
        // The holder carries the size, so the fill object below it keeps a scale of its own. At
        // 0.8 of the radius the disc lies inside the ring at 0.92.
        fillHolder->transform().SetLocalScale(Vec3(kind.radius * 0.8f, 1.0f, kind.radius * 0.8f));
        GameObject* fill = fillHolder->AddChild("Progress Fill");
        fill->AddComponent<MeshRenderer>(models->fillDisc, models->fillMaterial);
        // The fill value and its object are added as a pair and share the same index.
        bumper->progressFill.push_back(0.0f);
        bumper->progressFillObjects.push_back(fill);
        GameObject* icon = mesh->AddChild("Prize Icon");
        icon->transform().SetLocalPosition(Vec3(0, 0.62f, 0));
        icon->transform().SetLocalScale(Vec3(kind.radius * 0.9f));
        // A bumper without a reward asks for None, for which IconFor gives its default shape.
        const RewardType kindOfPrize = reward ? reward->rewardType() : RewardType::None;
        bumper->prizeIcon.push_back(icon->AddComponent<MeshRenderer>(models->IconFor(kindOfPrize), models->postMaterial));

        CharacterLooks& looks = CharacterLooks::Shared();
        // The sparks leave from the bumper's rim, whatever its size.
        bumper->particles = &looks.BuildParticles("Particles/pinballBumper", *root->AddChild("Particles"));
        bumper->particles->shapeRadius = kind.radius;
        bumper->finishParticles = &looks.BuildParticles("Particles/pinballBumperFinish", *root->AddChild("Finish Particles"));
        bumper->finishParticles->shapeRadius = kind.radius;
    }
    // Comes after the parts are attached, so the bumper already has its icon and ring when it
    // learns its reward.
    bumper->SetReward(reward);
    bumpers_.emplace_back(root);
    return root;
}

// Only the first bumper with a reward wins; one without a reward does not use up the round. The
// flag is set before the event, so a listener that leads back here cannot win twice. Reset and
// PlacePrizes open the next win.
void PinballController::PrizeCompleted(Bumper& bumper) {
    if (prizeReceived_ || !bumper.reward) return;
    prizeReceived_ = true;
    OnPrizeWon.Invoke(bumper, *bumper.reward);
}

void PinballController::BallDrained(GameObject& ballObject) {
    if (&ballObject == ball) {
        // The drain may report the same ball again before LateUpdate has moved it; the loss is
        // counted once.
        if (mainBallReturning_) return;
        OnBallLost.Invoke(ballObject, true);
        // Physics owns the ball's pose while it reports contacts; it goes back once the step is over.
        mainBallReturning_ = true;
        ballFired = false;
        return;
    }
    OnBallLost.Invoke(ballObject, false);
    // The pump drops its reference before the object is destroyed, so its list no longer holds
    // this ball.
    if (pump) pump->Forget(ballObject);
    GameObject::Destroy(&ballObject);
}

// Builds main and extra balls alike apart from the layer, which decides whether they collide with
// other balls through the rules set in Awake. The caller adds the character with DressBall and,
// for an extra ball, keeps track of it.
GameObject* PinballController::CreateBall(const std::string& name, Vec3 localPosition, bool extra) {
    GameObject* parent = entirePinballParent ? entirePinballParent : &gameObject();
    GameObject* b = parent->AddChild(name);
    b->SetTag("Player");
    b->SetLayer(extra ? EXTRA_BALL_LAYER : BALL_LAYER);
    b->transform().SetLocalPosition(localPosition);
    b->AddComponent<Ball>();
    if (models) {
        // The shell has to be the first child: DressBall finds it there to change its material,
        // and Setup spares that child when it removes earlier characters.
        GameObject* shell = b->AddChild("Ball Shell");
        shell->AddComponent<MeshRenderer>(models->ball, models->ballMaterial);
        // The ball turns about z only, so a round shadow on the floor behind it may ride with it.
        BlobShadows::AddBehind(*b, Vec3(0, 0, TABLE_FLOOR_FACE_Z - localPosition.z), Vec2(config.ballRadius * 2.6f));
    }
    auto* collider = b->AddComponent<SphereCollider>();
    collider->SetRadius(config.ballRadius);
    auto* body = b->AddComponent<Rigidbody>();
    body->SetMass(config.ballMass);
    body->SetDrag(config.ballDrag);
    body->SetAngularDrag(0.3f);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationY);
    return b;
}

void PinballController::ReturnMainBall() {
    // Cleared before the ball check, so a missing ball does not leave the request standing and
    // later drains are accepted again.
    mainBallReturning_ = false;
    if (!ball) return;
    // Back into the launch lane: it drops onto the plunger, which takes it again.
    if (entirePinballParent && ball->parent() != entirePinballParent) ball->SetParent(entirePinballParent, true);
    ball->transform().SetLocalPosition(Vec3(config.laneReturn, 0));
    if (auto* body = ball->GetComponent<Rigidbody>()) {
        // The fall's speed is dropped, so the ball starts its way down the lane from rest.
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
    }
}

// A pending return runs first, so the guard judges the main ball at its new place and does not
// drain it twice. The extra balls' loop checks the list's size again at each step, because a drain
// and its listeners can shorten it.
void PinballController::LateUpdate() {
    if (mainBallReturning_) ReturnMainBall();
    // A safety net for every ball: no speed the walls cannot hold, and a ball that left the table is drained.
    auto guard = [&](GameObject* b) {
        if (!b || !b->activeInHierarchy() || b->destroyRequested()) return;
        auto* body = b->GetComponent<Rigidbody>();
        // A kinematic body is not moved by its velocity, so neither limit applies to it.
        if (!body || body->isKinematic()) return;
        // Only the length is cut and the direction stays: a ball at twice the limit keeps half its
        // velocity. A zero vector does not get as far as normalize as long as the limit is not
        // negative.
        if (const Vec3 v = body->velocity(); glm::length(v) > config.maxBallSpeed)
            body->SetVelocity(glm::normalize(v) * config.maxBallSpeed);
        const Vec3 local = entirePinballParent ? entirePinballParent->transform().InverseTransformPoint(b->transform().position())
                                               : b->transform().position();
        // The bounds are in the table root's space, so they hold wherever the table stands. A ball
        // at (0, -7.5) is drained, one at (0, -6.5) is not.
        if (local.x < -8.0f || local.x > 9.0f || local.y < -7.0f || local.y > 20.0f) {
            Log::Warning("A pinball ball left the table at ({:.1f}, {:.1f}); it is drained.", local.x, local.y);
            BallDrained(*b);
        }
    };
    guard(ball);
    // Backwards, as a drained extra ball leaves the list.
    if (pump)
        for (size_t i = pump->spawnedBalls.size(); i > 0; --i)
            if (i <= pump->spawnedBalls.size()) guard(pump->spawnedBalls[i - 1].get());
}

}  // namespace zk
