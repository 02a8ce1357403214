/*
 * Checks how bodies move under gravity, forces, constraints and direct placement, and how
 * colliders follow their transforms, scales and parents. A test builds its objects, advances the
 * engine, then compares positions, velocities or ray hits with values worked out by hand. A plain
 * Step is one frame with one fixed step of 1/60 second, which most of the numbers rely on. Tests
 * that loop over cases either space them out along an axis or destroy the objects and step before
 * the next round, so that cases do not touch each other.
 */
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsTest.h"

#include <gtest/gtest.h>

namespace zk::testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, SphereRollsOffATiltedBox) {
    GameObject* ramp = Create("Ramp");
    ramp->transform().SetPosition({0, 0, 0});
    ramp->transform().SetEulerAngles({0, 0, -20});  // high at -x, low at +x
    ramp->AddComponent<BoxCollider>()->SetSize({6, 0.5f, 3});
    // At x = -2 a ball of this radius rests with its centre near y = 1.31, so it starts just above
    // the surface and drops onto it.
    GameObject* ball = Ball("Ball", {-2, 1.5f, 0}, 0.3f);
    auto* body = ball->GetComponent<Rigidbody>();

    float maxSpin = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        // The peak is recorded on the way, as friction builds up the spin gradually. A ball that
        // merely slid would keep it near zero.
        maxSpin = std::max(maxSpin, std::fabs(body->angularVelocity().z));
    }
    const Vec3 p = ball->transform().position();
    // The low end of the tilted box reaches x = 2.9 or so, which makes 3 a point past the ramp.
    EXPECT_GT(p.x, 3.0f) << "the ball should have left the low end of the ramp";
    EXPECT_LT(p.y, -1.5f) << "and fallen below it";
    EXPECT_GT(maxSpin, 1.0f) << "it rolls, not slides";
    EXPECT_LT(body->angularVelocity().z, 0.0f) << "rolling toward +x turns it about -z";
}

TEST_F(RigidbodyTest, BodiesFallOnlyWithGravityAndNotWhenKinematic) {
    struct Case {
        const char* name;
        bool useGravity;
        bool kinematic;
        bool falls;
    } cases[] = {{"Dynamic", true, false, true}, {"NoGravity", false, false, false}, {"Kinematic", true, true, false}};
    std::vector<GameObject*> balls;
    for (const Case& c : cases) {
        // The list size doubles as the case index, placing the balls at z = 0, 3 and 6, too far
        // apart to touch.
        GameObject* b = Ball(c.name, {0, 10, float(balls.size()) * 3});
        b->GetComponent<Rigidbody>()->SetUseGravity(c.useGravity);
        b->GetComponent<Rigidbody>()->SetIsKinematic(c.kinematic);
        balls.push_back(b);
    }
    StepSeconds(1.0f);
    for (size_t i = 0; i < balls.size(); ++i) {
        // One second of free fall covers 4.905 units, and the tolerance of 0.3 allows for the
        // error of fixed steps. The other two must not drift at all, hence the exact comparison.
        const float y = balls[i]->transform().position().y;
        if (cases[i].falls)
            EXPECT_NEAR(y, 10 - 0.5f * 9.81f, 0.3f) << cases[i].name;
        else
            EXPECT_FLOAT_EQ(y, 10) << cases[i].name;
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    // Mass 2 separates the modes that divide by mass from those that do not: an acceleration of 60
    // gives 60 / 60 = 1, where dividing by mass would give 0.5.
    struct Case {
        ForceMode mode;
        float mass;
        Vec3 amount;
        Vec3 velocityAfterOneStep;
    } cases[] = {
        {ForceMode::Force, 2, {120, 0, 0}, {1, 0, 0}},         // F dt / m = 120 / 60 / 2
        {ForceMode::Acceleration, 2, {60, 0, 0}, {1, 0, 0}},   // a dt
        {ForceMode::Impulse, 2, {0, 4, 0}, {0, 2, 0}},         // J / m
        {ForceMode::VelocityChange, 2, {0, 0, 3}, {0, 0, 3}},  // dv
    };
    for (const Case& c : cases) {
        GameObject* b = Ball("B", {0, 0, 0});
        auto* rb = b->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(c.mass);
        // One step without a force, so the body is already being simulated when it is pushed.
        Step();
        rb->AddForce(c.amount, c.mode);
        Step();
        const Vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.velocityAfterOneStep.x, 1e-3f) << int(c.mode);
        EXPECT_NEAR(v.y, c.velocityAfterOneStep.y, 1e-3f) << int(c.mode);
        EXPECT_NEAR(v.z, c.velocityAfterOneStep.z, 1e-3f) << int(c.mode);
        // A force left in place would add to the velocity again here, by another 1 in the first
        // row.
        Step();
        EXPECT_NEAR(glm::length(rb->velocity() - v), 0.0f, 1e-3f) << "a force lasts one step only";
        // Every round starts at the origin, so the old ball has to be gone before the next one
        // appears, or the two would push each other apart.
        GameObject::Destroy(b);
        Step();
    }
}

TEST_F(RigidbodyTest, FrozenAxesHoldUntilTheConstraintsAreRemoved) {
    GameObject* b = Ball("B", {0, 5, 0});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The spin is set after the freeze, so the constraint has to hold back a velocity that was
    // asked for explicitly.
    rb->SetAngularVelocity({0, 0, 5});
    rb->SetVelocity({1, 0, 0});
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(b->transform().position().y, 5);
    EXPECT_GT(b->transform().position().x, 0.4f) << "x is free";
    EXPECT_NEAR(glm::angle(b->transform().rotation()), 0.0f, 1e-4f);

    rb->SetConstraints(RigidbodyConstraints::None);
    // Half a second of fall covers about 1.2 units, from 5 to roughly 3.8. Gravity must not have
    // built up speed while y was frozen, but it has to act again now.
    StepSeconds(0.5f);
    EXPECT_LT(b->transform().position().y, 4.0f);
}

TEST_F(RigidbodyTest, MovingATransformTeleportsItsBodyAndKeepsItsVelocity) {
    GameObject* b = Ball("B", {0, 0, 0});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 6});
    Step();
    // This also resets z, which had reached 0.1 in the first step. The next step adds 6 / 60 = 0.1
    // again; a body that ignored the placement would be at 0.2.
    b->transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_NEAR(rb->position().x, 10, 1e-4f);
    EXPECT_NEAR(rb->position().z, 0.1f, 1e-3f) << "one step at 6 units per second after the move";
    EXPECT_NEAR(rb->velocity().z, 6, 1e-3f);
}

TEST_F(RigidbodyTest, MovingAStaticColliderMovesWhatRaysAndBodiesMeet) {
    GameObject* wall = Create("Wall");
    wall->AddComponent<BoxCollider>();
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
    // The two rays below run before the next Step, so a query must see a moved static collider at
    // once.
    wall->transform().SetPosition({4, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
    EXPECT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, 10));

    GameObject* ball = Ball("Ball", {4, 3, 0});
    // The fall of 2 units takes about 0.64 s, which leaves time to settle. The resting height is
    // the box top at 0.5 plus the radius of 0.5.
    StepSeconds(1.5f);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f) << "the ball rests on the moved box";
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Ground();
    GameObject* pusher = Create("Pusher");
    pusher->transform().SetPosition({-3, 0.5f, 0});
    pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
    pusher->AddComponent<BoxCollider>();
    GameObject* crate = Create("Crate");
    crate->transform().SetPosition({0, 0.5f, 0});
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<BoxCollider>();
    // Lets the crate settle on the ground before the pusher arrives.
    StepSeconds(0.2f);

    for (int frame = 0; frame < 90; ++frame) {
        // 0.05 per frame is 3 units per second. The faces start 2 units apart, so contact comes
        // after about 40 of the 90 frames.
        pusher->transform().SetPosition(pusher->transform().position() + Vec3(0.05f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher->GetComponent<Rigidbody>()->position().x, -3 + 90 * 0.05f, 1e-3f);
    // The pusher ends at x = 1.5 with its front face at 2, so a crate flush against it is centred
    // at 2.5. The bounds leave room for a small gap or for sliding.
    EXPECT_GT(crate->transform().position().x, 1.4f) << "the crate was shoved ahead of the pusher";
    EXPECT_LT(crate->transform().position().x, 3.5f);
}

TEST_F(RigidbodyTest, KinematicMovePositionAndRotationSpreadOverTheFrameSteps) {
    GameObject* k = Create("K");
    auto* rb = k->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    k->AddComponent<BoxCollider>();
    Step();
    const Quat turned = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    // Both calls set a target for the coming frame. The target has to be met exactly when the
    // frame's last fixed step is done, however many steps there are.
    rb->MovePosition({1, 0, 0});
    rb->MoveRotation(turned);
    Step(1, 2.0f / 60.0f);  // two fixed steps in this frame
    EXPECT_NEAR(rb->position().x, 1, 1e-5f);
    EXPECT_NEAR(k->transform().position().x, 1, 1e-5f) << "the transform follows a moved kinematic body";
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::fabs(glm::dot(k->transform().rotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, GravityIsAWorldSettingThatBodiesMayIgnore) {
    GameObject* a = Ball("A", {0, 0, 0});
    GameObject* b = Ball("B", {5, 0, 0});
    b->GetComponent<Rigidbody>()->SetUseGravity(false);
    // Set before the first step, so A picks up no speed. It is still at rest when the new gravity
    // starts.
    Physics::SetGravity({0, 0, 0});
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(a->transform().position().y, 0);
    Physics::SetGravity({0, 0, 20});
    EXPECT_EQ(Physics::gravity(), Vec3(0, 0, 20));
    StepSeconds(0.5f);
    // Half of 20 times 0.5 squared is 2.5, now along z, since gravity may point in any direction.
    EXPECT_NEAR(a->transform().position().z, 0.5f * 20 * 0.25f, 0.15f);
    EXPECT_FLOAT_EQ(b->transform().position().z, 0);
}

TEST_F(RigidbodyTest, InterpolationSmoothsTheTransformBetweenSteps) {
    // Twenty frames at half a step each contain ten fixed steps. Without smoothing the transform
    // moves in those ten frames alone; with it, in all twenty.
    struct Case {
        RigidbodyInterpolation mode;
        int framesThatMoved;
    } cases[] = {
        {RigidbodyInterpolation::None, 10}, {RigidbodyInterpolation::Interpolate, 20}, {RigidbodyInterpolation::Extrapolate, 20}};
    for (const Case& c : cases) {
        GameObject* b = Ball("B", {0, 0, 0});
        auto* rb = b->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetInterpolation(c.mode);
        rb->SetVelocity({6, 0, 0});
        Step();
        int moved = 0;
        for (int frame = 0; frame < 20; ++frame) {
            const float before = b->transform().position().x;
            Step(1, 1.0f / 120.0f);  // two frames per fixed step
            if (b->transform().position().x > before + 1e-5f) ++moved;
        }
        EXPECT_EQ(moved, c.framesThatMoved) << int(c.mode);
        // One step at speed 6 covers 0.1, so a smoothed transform may trail or lead the body by
        // about that much.
        EXPECT_NEAR(b->transform().position().x, rb->position().x, 0.11f) << "never far from the body";
        GameObject::Destroy(b);
        Step();
    }
}

TEST_F(RigidbodyTest, NoStepsRunWhileGameTimeIsStopped) {
    GameObject* b = Ball("B", {0, 5, 0});
    Step();
    // The counter is read after a step has run, so the later checks measure differences and not a
    // total.
    const uint64_t steps = physics->stepCount();
    Time::SetTimeScale(0);
    // Frames still pass here, but their game time is zero.
    Step(30);
    EXPECT_EQ(physics->stepCount(), steps);
    EXPECT_FLOAT_EQ(b->transform().position().y, b->GetComponent<Rigidbody>()->position().y);
    Time::SetTimeScale(1);
    Step(3);
    // Exactly three steps: the thirty stopped frames must not be caught up once time runs again.
    EXPECT_EQ(physics->stepCount(), steps + 3);
}

TEST_F(RigidbodyTest, FastSphereDoesNotTunnelThroughAThinWall) {
    struct Case {
        float speed;
        bool continuous;
        bool passes;
    } cases[] = {{30, true, false}, {200, true, false}, {600, true, false}, {200, false, true}};
    // Each case gets its own lane along z. The lanes are 10 apart and the walls 4 wide, so they
    // stay separate.
    float z = 0;
    for (const Case& c : cases) {
        GameObject* wall = Create("Wall");
        wall->transform().SetPosition({5, 0, z});
        // At speed 200 a ball moves 3.33 per step, from x = 3.33 to 6.67, and overlaps this wall
        // at neither end. The wall and the ball together span just 0.25, so a check at the step
        // ends alone misses the contact.
        wall->AddComponent<BoxCollider>()->SetSize({0.05f, 4, 4});
        GameObject* ball = Ball("Ball", {0, 0, z}, 0.1f);
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetContinuousCollision(c.continuous);
        rb->SetVelocity({c.speed, 0, 0});
        StepSeconds(0.5f);
        if (c.passes)
            EXPECT_GT(ball->transform().position().x, 5) << "without swept tests it tunnels (control case)";
        else
            EXPECT_LT(ball->transform().position().x, 5) << c.speed;
        z += 10;
    }
}

TEST_F(RigidbodyTest, EveryColliderShapeCatchesAFallingBall) {
    auto triangles = std::make_shared<MeshData>();
    triangles->positions = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    // Both triangles are wound so that their normals point up, toward the falling ball. The ball
    // lands on the diagonal they share.
    triangles->indices = {0, 2, 1, 0, 3, 2};
    struct Case {
        const char* name;
        // A std::function and not a plain function pointer, because the mesh case captures the
        // triangle data.
        std::function<void(GameObject&)> build;
        // Height of the shape's highest point while its object stands at y = 0.
        float top;
    } cases[] = {
        {"Box",
         [](GameObject& g) {
             g.AddComponent<BoxCollider>()->SetSize({2, 1, 2});
         },
         0.5f},
        {"Sphere", [](GameObject& g) { g.AddComponent<SphereCollider>()->SetRadius(0.7f); }, 0.7f},
        {"Capsule",
         [](GameObject& g) {
             auto* c = g.AddComponent<CapsuleCollider>();
             c->SetRadius(0.3f);
             // The height includes both round caps, so the top is at 1 and not at 1.3.
             c->SetHeight(2);
         },
         1.0f},
        {"Cylinder",
         [](GameObject& g) {
             auto* c = g.AddComponent<CylinderCollider>();
             c->SetRadius(1);
             c->SetHeight(0.5f);
         },
         0.25f},
        {"Mesh", [&](GameObject& g) { g.AddComponent<MeshCollider>()->SetSharedMesh(triangles); }, 0.0f},
        {"ScaledBox",
         [](GameObject& g) {
             g.transform().SetLocalScale({2, 3, 2});
             // The centre is scaled along with the size: the local top of 0.5 + 0.5 = 1 becomes 3
             // under a y scale of 3.
             g.AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
         },
         3.0f},
    };
    float x = 0;
    std::vector<std::pair<GameObject*, float>> balls;
    for (const Case& c : cases) {
        GameObject* g = Create(c.name);
        g->transform().SetPosition({x, 0, 0});
        c.build(*g);
        // The ball starts 2 above the top and should come to rest one radius, 0.2, above it.
        balls.push_back({Ball(std::string("Ball") + c.name, {x, c.top + 2, 0}, 0.2f), c.top});
        x += 10;
    }
    StepSeconds(2.0f);
    for (size_t i = 0; i < balls.size(); ++i)
        EXPECT_NEAR(balls[i].first->transform().position().y, balls[i].second + 0.2f, 0.05f) << cases[i].name;
}

TEST_F(RigidbodyTest, MeshColliderWithBrokenIndicesWarnsAndCollidesWithNothing) {
    // Has to exist before the mesh is set, so that the warning is captured.
    LogCapture log;
    MeshData broken;
    broken.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 7 is out of range with three vertices.
    broken.indices = {0, 1, 7};
    Create("Broken")->AddComponent<MeshCollider>()->SetMesh(broken);
    // The point (0.2, 0.2) lies inside the triangle, so a working mesh would stop the ball at y =
    // 0.1. Falling freely for half a second, it drops 1.2 units and ends below zero.
    GameObject* ball = Ball("Ball", {0.2f, 1, 0.2f}, 0.1f);
    StepSeconds(0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "MeshCollider on 'Broken'"));
    EXPECT_LT(ball->transform().position().y, 0.0f);
}

TEST_F(RigidbodyTest, ColliderOnAChildJoinsTheParentBody) {
    Ground();
    GameObject* cart = Create("Cart");
    cart->transform().SetPosition({0, 3, 0});
    auto* rb = cart->AddComponent<Rigidbody>();
    GameObject* wheel = cart->AddChild("Wheel");
    wheel->transform().SetLocalPosition({0, -1, 0});
    // The cart has no collider of its own, so whatever holds it up must come through the wheel:
    // ground at 0, wheel centre at 0.5, cart one unit higher at 1.5.
    wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Step();
    EXPECT_EQ(wheel->GetComponent<Collider>()->attachedRigidbody(), rb);
    StepSeconds(2.0f);
    EXPECT_NEAR(wheel->transform().position().y, 0.5f, 0.05f) << "the child collider rests on the ground";
    EXPECT_NEAR(cart->transform().position().y, 1.5f, 0.05f) << "and holds the parent up";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, -5}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.collider, wheel->GetComponent<Collider>());
    // The hit names the child's collider but the parent's body, as the body belongs to the
    // ancestor.
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(RigidbodyTest, KinematicPlaceAndReleaseRestartsABodyAtRest) {
    GameObject* hero = Ball("Hero", {0, 0, 0});
    auto* rb = hero->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({3, 4, 0});
    rb->SetAngularVelocity({0, 0, 2});
    Step(5);
    // The velocity has to be gone right after this call, with no Step in between.
    rb->SetIsKinematic(true);
    EXPECT_EQ(rb->velocity(), Vec3(0)) << "a kinematic body has no velocity of its own";
    hero->transform().SetPosition({0, 30, 0});
    hero->transform().SetRotation(Quat(1, 0, 0, 0));
    // No step runs between placing and releasing, so the body must take its start from the
    // transform. Had the old velocity of length 5 come back, five steps would carry it about 0.4
    // away.
    rb->SetIsKinematic(false);
    Step(5);
    EXPECT_NEAR(glm::length(rb->position() - Vec3(0, 30, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ScalingAColliderResizesItsShape) {
    // The three owners are a collider with no body, the sole collider of a body, and one of two
    // colliders on the same body.
    enum class Owner { Static, OwnBody, SharedBody };
    struct Case {
        const char* name;
        bool sphere;
        Owner owner;
    } cases[] = {{"StaticSphere", true, Owner::Static},     {"StaticBox", false, Owner::Static},
                 {"BodySphere", true, Owner::OwnBody},      {"BodyBox", false, Owner::OwnBody},
                 {"CompoundBox", false, Owner::SharedBody}, {"CompoundSphere", true, Owner::SharedBody}};
    float x = 0;
    for (const Case& c : cases) {
        GameObject* root = Create(c.name);
        root->transform().SetPosition({x, 0, 0});
        if (c.owner != Owner::Static) root->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* bumper = root->AddChild("Bumper");
        if (c.sphere)
            bumper->AddComponent<SphereCollider>()->SetRadius(0.5f);
        else
            bumper->AddComponent<BoxCollider>();
        if (c.owner == Owner::SharedBody) {
            GameObject* other = root->AddChild("Other");
            // Lies below the bumper, so the ray from above still meets the bumper first.
            other->transform().SetLocalPosition({0, -3, 0});
            other->AddComponent<BoxCollider>();
        }
        Step();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 5, 0}, {0, -1, 0}, 10, hit)) << c.name;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << c.name;
        // Queried without a Step: the half size grows from 0.5 to 1, which shortens the ray from
        // 4.5 to 4.
        bumper->transform().SetLocalScale({2, 2, 2});
        ASSERT_TRUE(Physics::Raycast({x, 5, 0}, {0, -1, 0}, 10, hit)) << c.name;
        EXPECT_NEAR(hit.distance, 4.0f, 1e-3f) << c.name;
        Step();
        // Shrinking is checked after a Step instead. A half size of 0.25 gives 5 - 0.25 = 4.75,
        // and a shape scaled on top of the previous scale would give another distance.
        bumper->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        Step();
        ASSERT_TRUE(Physics::Raycast({x, 5, 0}, {0, -1, 0}, 10, hit)) << c.name;
        EXPECT_NEAR(hit.distance, 4.75f, 1e-3f) << c.name;
        EXPECT_EQ(hit.collider, bumper->GetComponent<Collider>()) << c.name;
        x += 10;
    }
}

TEST_F(RigidbodyTest, AColliderMovedUnderAnotherParentChangesBody) {
    GameObject* cart = Create("Cart");
    cart->transform().SetPosition({0, 5, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    cart->AddComponent<SphereCollider>();
    GameObject* crate = Create("Crate");
    crate->transform().SetPosition({3, 5, 0});
    crate->AddComponent<BoxCollider>();
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The crate keeps its place in the world, so it stays at x = 3 under the same ray.
    crate->SetParent(cart, true);
    body->SetVelocity({0, -3, 0});
    Step(30);
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider->name(), "Crate");
    EXPECT_EQ(hit.rigidbody, body) << "the crate rides the cart now";
    // Thirty steps at speed 3 lower the cart by 1.5, and the crate's top is 0.5 above its centre,
    // so the ray hits at 4.
    EXPECT_NEAR(hit.point.y, 5 - 1.5f + 0.5f, 0.05f);

    crate->SetParent(nullptr, true);
    Step(30);
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.rigidbody, nullptr) << "and stays behind once let go";
    // The cart sinks another 1.5 in the meantime. A crate still attached to it would have its top
    // at 2.5.
    EXPECT_NEAR(hit.point.y, 5 - 1.5f + 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, AColliderTurningUnderItsKinematicBodyTurnsInTheWorld) {
    GameObject* block = Create("Block");
    block->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* arm = block->AddChild("Arm");
    arm->AddComponent<BoxCollider>()->SetSize({4, 0.2f, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}, 10, hit));
    for (int frame = 1; frame <= 9; ++frame) {
        // Only the child turns, in nine steps of 10 degrees up to 90, while the body's own
        // transform stays put. The shape must follow the local rotation even so.
        arm->transform().SetLocalEulerAngles({0, 0, frame * 10.0f});
        Step();
    }
    EXPECT_FALSE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}, 10)) << "the arm now stands upright";
    // Upright, the arm reaches from y = -2 to 2, so a level ray at 1.5 meets it.
    ASSERT_TRUE(Physics::Raycast({-5, 1.5f, 0}, {1, 0, 0}, 10, hit));
    EXPECT_EQ(hit.collider->name(), "Arm");
    EXPECT_EQ(hit.rigidbody, block->GetComponent<Rigidbody>());
}

/// Lets its part go on the first touch, as breakable parts of hazards do.
class BreakLoose : public Component {
public:
    // Needs a Rigidbody on the same object. The parent check matters because a freed part can
    // touch something again, when there is no parent left to leave.
    void OnCollisionEnter(const Collision&) override {
        GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::None);
        if (gameObject().parent()) gameObject().SetParent(nullptr, true);
    }
};

TEST_F(RigidbodyTest, AFrozenPartRidesItsParentUntilItBreaksLoose) {
    // The block gets no collider, so it neither touches the part and sets it loose early nor
    // catches it when it falls.
    GameObject* block = Create("Block");
    block->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* part = block->AddChild("Part");
    part->transform().SetLocalPosition({0, 2, 0});
    auto* partBody = part->AddComponent<Rigidbody>();
    partBody->SetConstraints(RigidbodyConstraints::FreezeAll);
    part->AddComponent<BoxCollider>();
    part->AddComponent<BreakLoose>();
    for (int frame = 0; frame < 30; ++frame) {
        // The last frame index is 29, which puts the block at 2.9.
        block->transform().SetPosition({frame * 0.1f, 0, 0});
        Step();
    }
    EXPECT_NEAR(part->transform().position().x, 2.9f, 1e-3f) << "carried along";
    EXPECT_NEAR(part->transform().position().y, 2.0f, 1e-3f) << "and held against gravity";
    EXPECT_NEAR(glm::length(partBody->velocity()), 0.0f, 1e-3f);

    // The gap from the ball's underside at 3.7 to the part's top at 2.5 is 1.2. At this speed the
    // touch comes after about 0.2 s, which leaves the rest of the second for the part to fall.
    GameObject* ball = Ball("Ball", {2.9f, 4, 0}, 0.3f);
    ball->GetComponent<Rigidbody>()->SetVelocity({0, -5, 0});
    StepSeconds(1.0f);
    EXPECT_EQ(part->parent(), nullptr);
    EXPECT_LT(part->transform().position().y, -1.0f) << "free, it falls";
}

using NoPhysicsTest = EngineTest;

// This fixture installs no PhysicsSystem. Components and static queries still have to work: the
// ray would meet the box if it were simulated, and gravity would pull the body down.
TEST_F(NoPhysicsTest, CollidersWithoutAPhysicsSystemWarnAndQueriesFindNothing) {
    LogCapture log;
    GameObject* g = Create("Lonely");
    g->AddComponent<Rigidbody>();
    g->AddComponent<BoxCollider>();
    Step(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "found no PhysicsSystem"));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
    EXPECT_EQ(g->GetComponent<Rigidbody>()->velocity(), Vec3(0));
    EXPECT_FLOAT_EQ(g->transform().position().y, 0) << "nothing moves it";
}

}  // namespace
}  // namespace zk::testing
