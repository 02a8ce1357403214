/*
 * Exercises two physics helpers in scenes built by hand: a part that breaks off its holder when
 * struck, and a wall that shuts once the ball has entered it. Real bodies and colliders are
 * stepped through the physics system, so contacts and triggers arrive as they would in a run. Both
 * helpers use static events shared between tests, which is why listener counts are checked and the
 * test's own listener is removed.
 */
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "run/ClosingWall.h"
#include "run/CollisionDetacher.h"
#include "run/Player.h"
#include "tests/support/EngineTest.h"

namespace zk {
namespace {

class HazardHelperTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<PhysicsSystem>());
    }
    /// A part held in place by frozen constraints under a parent, as a scene would wire it.
    CollisionDetacher* Part(Vec3 position) {
        GameObject* holder = Create("Holder");
        GameObject* part = holder->AddChild("Part");
        part->transform().SetPosition(position);
        auto* body = part->AddComponent<Rigidbody>();
        // The frozen constraints alone hold the part up: its body is not kinematic, so it can
        // still be struck, and clearing them lets it fall.
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
        part->AddComponent<BoxCollider>();
        return part->AddComponent<CollisionDetacher>();
    }
    GameObject* Ball(Vec3 position, Vec3 velocity) {
        GameObject* ball = Create("Ball");
        ball->transform().SetPosition(position);
        auto* body = ball->AddComponent<Rigidbody>();
        // Without gravity the ball keeps its height and hits what it is aimed at.
        body->SetUseGravity(false);
        ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
        body->SetVelocity(velocity);
        return ball;
    }
};

TEST_F(HazardHelperTest, APartBreaksLooseOnItsFirstHitAndFallsFree) {
    CollisionDetacher* part = Part(Vec3(0, 5, 0));
    Step();
    ASSERT_NE(part->localRigidbody, nullptr);
    EXPECT_TRUE(part->detectCollisions);
    EXPECT_FALSE(part->localRigidbody->isKinematic());
    EXPECT_EQ(part->localRigidbody->interpolation(), RigidbodyInterpolation::Extrapolate);
    StepSeconds(0.5f);
    EXPECT_NEAR(part->transform().position().y, 5.0f, 1e-3f) << "held until hit";

    // At 10 units per second the ball covers 5 units in half a second, more than the 3 that
    // separate it from the part.
    Ball(Vec3(-3, 5, 0), Vec3(10, 0, 0));
    StepSeconds(0.5f);
    EXPECT_EQ(part->gameObject().parent(), nullptr) << "detached from its holder";
    EXPECT_EQ(part->localRigidbody->constraints(), RigidbodyConstraints::None);
    StepSeconds(0.5f);
    EXPECT_LT(part->transform().position().y, 4.5f) << "falls";
}

TEST_F(HazardHelperTest, APartStillHeldFreezesWhenTheHeroDies) {
    CollisionDetacher* held = Part(Vec3(0, 5, 0));
    Step();
    Player::OnGameOver.Invoke();
    EXPECT_TRUE(held->localRigidbody->isKinematic());
    EXPECT_EQ(held->localRigidbody->interpolation(), RigidbodyInterpolation::None);

    // One already loose keeps falling.
    CollisionDetacher* loose = Part(Vec3(10, 5, 0));
    Step();
    // Taking the part off its holder by hand stands in for a hit, since having no parent is what
    // marks it as loose here.
    loose->gameObject().SetParent(nullptr, true);
    Player::OnGameOver.Invoke();
    EXPECT_FALSE(loose->localRigidbody->isKinematic());

    held->gameObject().SetActive(false);
    // The one listener left belongs to the loose part, which is still active.
    EXPECT_EQ(Player::OnGameOver.listenerCount(), 1u) << "a disabled part stops listening";
}

TEST_F(HazardHelperTest, InTheShowroomScenesAPartStaysKinematic) {
    for (const char* name : {"CharacterSelect", "Pinball"}) {
        SCOPED_TRACE(name);
        CollisionDetacher* part = nullptr;
        SceneManager::RegisterScene(name, [&](Scene& scene) {
            GameObject* holder = scene.CreateGameObject("Holder");
            GameObject* object = holder->AddChild("Part");
            object->AddComponent<Rigidbody>();
            object->AddComponent<BoxCollider>();
            part = object->AddComponent<CollisionDetacher>();
        });
        engine().scenes().LoadScene(name);
        Step(2);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->localRigidbody->isKinematic());
        // In these scenes the part does not subscribe to the hero's death at all.
        EXPECT_EQ(Player::OnGameOver.listenerCount(), 0u);
    }
}

TEST_F(HazardHelperTest, AClosingWallShutsBehindTheBallOnceAndOpensAsATriggerAgain) {
    GameObject* wall = Create("Closing Wall");
    wall->transform().SetLocalPosition(Vec3(1, 0, 0));
    auto* body = wall->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* box = wall->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(Vec3(2, 2, 2));
    auto* closing = wall->AddComponent<ClosingWall>();
    // The wall starts at x = 1, so closing slides it two units to the right.
    closing->targetPosition = Vec3(3, 0, 0);
    int passed = 0;
    const ListenerId id = ClosingWall::OnBallPassed.Add([&] { ++passed; });
    Step();
    EXPECT_EQ(closing->boxCollider, box);
    EXPECT_EQ(closing->startingPosition, Vec3(1, 0, 0));

    GameObject* ball = Ball(Vec3(1, 0, 0), Vec3(0));
    // The ball is placed inside the trigger box and needs the tag to count as the hero.
    ball->SetTag("Player");
    StepSeconds(0.7f);
    EXPECT_TRUE(closing->closed);
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(box->isTrigger());
    EXPECT_EQ(box->center(), Vec3(0));
    EXPECT_NEAR(wall->transform().localPosition().x, 3.0f, 1e-3f);
    // The ball has to be gone before the wall opens, or it could set off the restored trigger
    // again.
    GameObject::Destroy(ball);
    Step();

    closing->Open();
    StepSeconds(0.7f);
    EXPECT_FALSE(closing->closed);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->center(), Vec3(-1, 0, 1));
    EXPECT_NEAR(wall->transform().localPosition().x, 1.0f, 1e-3f);
    EXPECT_EQ(passed, 1);
    // The listener refers to a local counter, so it must not stay on the static event after the
    // test returns.
    ClosingWall::OnBallPassed.Remove(id);
}

}  // namespace
}  // namespace zk
