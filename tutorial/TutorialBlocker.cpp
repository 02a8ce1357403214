#include "tutorial/TutorialBlocker.h"

#include "platform/core/Tween.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "run/BlockFields.h"
#include "run/BlockModels.h"
#include "run/BlockRegistry.h"
#include "run/Player.h"
#include "shell/AudioManager.h"

namespace zk {

namespace {

constexpr Vec3 BAR_SIZE{5.2f, 0.8f, 0.8f};
/// The zone the hero must stop in reaches this far below the bar; a released hero glides about half a unit
/// before it stops, so the zone leaves room to let go late.
constexpr Vec3 ZONE_SIZE{5.0f, 3.4f, 2.0f};
constexpr Vec3 ZONE_CENTRE{0.0f, -2.3f, 0.0f};
/// Bounds on the blocker's authored numbers: a bar that travels off the lane or moves for minutes is a typing slip.
constexpr float MAX_TRAVEL = 100.0f;
constexpr float MAX_MOVE_SECONDS = 60.0f;

void BuildBlockerBlock(GameObject& root) {
    auto* body = root.AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    root.AddComponent<TutorialBlocker>()->category = TutorialBlocker::CATEGORY;
    AddModel(root, ModelShape::RoundedBox, BAR_SIZE, BlockColors::HAZARD_DARK);
    auto* solid = root.AddComponent<BoxCollider>();
    solid->SetSize(BAR_SIZE);
    // Stripes on the bar's face read as a barrier rather than a hazard that moves.
    for (int i = 0; i < 5; ++i)
        AddPart(root, "Stripe " + std::to_string(i), Vec3(-2.0f + static_cast<float>(i), 0, -0.42f), ModelShape::Box,
                Vec3(0.45f, 0.7f, 0.04f), BlockColors::RING_ON, "");
    // The zone's floor marks where to let go.
    AddPart(root, "Zone Mark", Vec3(ZONE_CENTRE.x, ZONE_CENTRE.y - ZONE_SIZE.y / 2.0f, 0.3f), ModelShape::Box,
            Vec3(ZONE_SIZE.x, 0.08f, 0.05f), BlockColors::ELECTRIC, "");
    auto* zone = root.AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize(ZONE_SIZE);
    zone->SetCenter(ZONE_CENTRE);
}

Player* HeroOf(Collider& other) {
    if (!other.CompareTag("Player")) return nullptr;
    return other.GetComponentInParent<Player>();
}

}  // namespace

void TutorialBlocker::Register() {
    BlockKind kind;
    kind.name = "TutorialBlocker";
    kind.category = CATEGORY;
    kind.prefab = BuildBlockerBlock;
    kind.readParameters = [](const nlohmann::json& entry, ObstacleBlock& block, std::string& error) {
        auto* blocker = dynamic_cast<TutorialBlocker*>(&block);
        if (!blocker) {
            error = "the block is not a TutorialBlocker";
            return false;
        }
        BlockFields fields(entry, error);
        fields.Float("blockingPosX", blocker->blockingPosX, -MAX_TRAVEL, MAX_TRAVEL);
        fields.Float("completionPosX", blocker->completionPosX, -MAX_TRAVEL, MAX_TRAVEL);
        fields.Float("moveDuration", blocker->moveDuration, 0.0f, MAX_MOVE_SECONDS);
        return fields.Finish();
    };
    kind.addComponent = [](GameObject& object) -> ObstacleBlock* {
        auto* blocker = object.AddComponent<TutorialBlocker>();
        blocker->category = CATEGORY;
        return blocker;
    };
    BlockRegistry::Register(std::move(kind));
}

void TutorialBlocker::Start() {
    gameObject().SetTag("Obstacle");
    isResetting = false;
    isComplete = false;
}

void TutorialBlocker::Setup(ObstacleBlock& _block) {
    if (auto* source = dynamic_cast<TutorialBlocker*>(&_block)) {
        blockingPosX = source->blockingPosX;
        completionPosX = source->completionPosX;
        moveDuration = source->moveDuration;
    }
    Tween::Cancel(gameObject());
    const Vec3 local = transform().localPosition();
    transform().SetLocalPosition(Vec3(blockingPosX, local.y, local.z));
    isResetting = false;
    isComplete = false;
}

void TutorialBlocker::OnTriggerEnter(Collider& other) {
    // A dead hero flung back through the zone has not come back to it.
    const Player* hero = HeroOf(other);
    if (hero && !hero->gameOver && !isComplete) isResetting = false;
}

void TutorialBlocker::OnTriggerStay(Collider& other) {
    if (isResetting || isComplete) return;
    const Player* hero = HeroOf(other);
    if (!hero || hero->gameOver || hero->speed > 0.0f) return;
    isComplete = true;
    const Vec3 local = transform().localPosition();
    Tween::MoveLocal(gameObject(), Vec3(completionPosX, local.y, local.z), moveDuration);
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::Start_Game, 0.2f);
}

void TutorialBlocker::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    if (!isComplete && !isResetting) isResetting = true;
}

}  // namespace zk
