/*
 * Checks rays and sphere casts against scenes whose hit distances can be worked out by hand. Most
 * tests cast along +z through the row of boxes the fixture builds, while two others work at y = 10
 * and y = 20 to stay clear of it. Several query straight after a change with no Step between, so
 * queries have to pick up new, moved and disabled colliders by themselves. Others step first, so
 * that the physics already holds state which the change must then update.
 */
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsTest.h"

#include <gtest/gtest.h>

#include <optional>

namespace zk::testing {
namespace {

class QueryTest : public PhysicsTest {
protected:
    /// Along +z from the origin: a trigger at 2, a layer-9 wall at 4, a layer-0 wall at 6.
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* trigger = Create("Trigger");
        trigger->transform().SetPosition({0, 0, 2});
        // The ray passes through this box first. If triggers counted, the nearest hit would be at
        // 1.5 instead of 4.
        trigger->AddComponent<BoxCollider>()->SetIsTrigger(true);
        GameObject* near = Create("Near");
        // The default box is one unit wide, so a centre at 4.5 puts its faces at 4 and 5.
        near->transform().SetPosition({0, 0, 4.5f});
        near->SetLayer(9);
        near->AddComponent<BoxCollider>();
        GameObject* far = Create("Far");
        far->transform().SetPosition({0, 0, 6.5f});
        far->AddComponent<BoxCollider>();
    }
};

// Each row changes the mask or the length. "TooShort" ends at 3.9, just before the face at 4, and
// clearing bit 9 of the mask lets the ray pass "Near" and reach "Far" at 6.
TEST_F(QueryTest, RaycastFindsTheNearestSolidColliderOnTheMaskedLayers) {
    struct Case {
        const char* name;
        int mask;
        float maxDistance;
        const char* expected;
        float distance;
    } cases[] = {
        {"AllLayers", Physics::ALL_LAYERS, 100, "Near", 4},
        {"WithoutLayer9", ~(1 << 9), 100, "Far", 6},
        {"OnlyLayer13", 1 << 13, 100, nullptr, 0},
        {"TooShort", Physics::ALL_LAYERS, 3.9f, nullptr, 0},
        {"DefaultLayers", Physics::DEFAULT_RAYCAST_LAYERS, 100, "Near", 4},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, hit, c.mask);
        EXPECT_EQ(found, c.expected != nullptr) << c.name;
        // A direction of length 2 must give the same answer, because the maximum distance is in
        // world units. Unnormalised, the 3.9 ray would reach 7.8 and hit.
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask), found) << c.name;
        // The hit holds nothing to compare on a miss, and a null expected name cannot be compared
        // with a string.
        if (!found || !c.expected) continue;
        EXPECT_EQ(hit.collider->name(), c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f) << c.name;
        EXPECT_EQ(hit.transform, &hit.collider->transform()) << c.name;
    }
}

TEST_F(QueryTest, RaycastAllListsSolidsNearestFirst) {
    // The list starts with five stale entries, so the query has to replace the contents: two hits
    // the first time, an empty list the second.
    std::vector<RaycastHit> hits(5);
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, hits, Physics::ALL_LAYERS), 2);
    EXPECT_EQ(hits[0].collider->name(), "Near");
    EXPECT_EQ(hits[1].collider->name(), "Far");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, hits, 1 << 13), 0);
    EXPECT_TRUE(hits.empty());
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
    RaycastHit hit;
    // The sphere's centre passes 0.8 - 0.5 = 0.3 beside the box edge. With radius 0.5 it touches
    // when it is sqrt(0.25 - 0.09) = 0.4 short of the face, which is 4 - 0.4 = 3.6.
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::ALL_LAYERS));
    EXPECT_EQ(hit.collider->name(), "Near") << "a plain ray at x = 0.8 would miss it";
    EXPECT_NEAR(hit.distance, 3.6f, 0.03f) << "touches the box edge at x = 0.5";
    // At x = 2 the gap to the boxes is 1.5, wider than the radius.
    EXPECT_FALSE(Physics::SphereCast({2, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::ALL_LAYERS));
}

TEST_F(QueryTest, RaysIgnoreDisabledCollidersAndSeeNewOnesAtOnce) {
    GameObject* near = scene().Find("Near");
    ASSERT_NE(near, nullptr);
    // No Step follows this or the new sphere below, so the queries themselves must notice both
    // changes.
    near->GetComponent<Collider>()->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, Physics::ALL_LAYERS));
    EXPECT_EQ(hit.collider->name(), "Far");
    GameObject* fresh = Create("Fresh");
    fresh->transform().SetPosition({0, 0, 1});
    fresh->AddComponent<SphereCollider>()->SetRadius(0.25f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, Physics::ALL_LAYERS));
    EXPECT_EQ(hit.collider->name(), "Fresh");
    // The sphere's near side is at 1 - 0.25.
    EXPECT_NEAR(hit.distance, 0.75f, 1e-3f);
}

TEST_F(QueryTest, CollidersUnderAMirroringParentSitWhereTheyAreDrawn) {
    // A tilted bar on a sheet mirrored left-right, static and on a kinematic body, as hazards are.
    for (const bool kinematic : {false, true}) {
        GameObject* sheet = Create("Sheet");
        sheet->transform().SetPosition({0, 10, 0});
        sheet->transform().SetLocalScale({-1, 1, 1});
        GameObject* bar = Create("Bar");
        bar->transform().SetParent(&sheet->transform(), false);
        bar->transform().SetLocalEulerAngles({0, 0, 45});
        if (kinematic) bar->AddComponent<Rigidbody>()->SetIsKinematic(true);
        bar->AddComponent<BoxCollider>()->SetSize({4, 0.2f, 1});
        Step();

        // The 45 degree tilt takes (1.5, 0) to about (1.06, 1.06) and the mirror flips x, so the
        // point lies near (-1.06, 11.06).
        const Vec3 drawn = bar->transform().TransformPoint({1.5f, 0, 0});
        // The same point without the mirror. It is 1.5 away from the bar's centre line, far beyond
        // its half thickness of 0.1, so a hit here means the collider ignored the negative scale.
        const Vec3 unmirrored = Vec3(-drawn.x, drawn.y, drawn.z);
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(drawn - Vec3(0, 0, 5), {0, 0, 1}, 10, hit)) << "kinematic " << kinematic;
        EXPECT_FALSE(Physics::Raycast(unmirrored - Vec3(0, 0, 5), {0, 0, 1}, 10, hit)) << "kinematic " << kinematic;
        // Both rounds use the same place, so a leftover bar could answer the second round's rays.
        GameObject::Destroy(sheet);
        Step();
    }
}

TEST_F(QueryTest, AKinematicBlockThatStoodStillIsFoundWhereItIsOnceItChanges) {
    // The physics keeps the bounds of what stands still; each way a still block can change must reach them.
    struct Case {
        const char* what;
        void (*change)(GameObject& block, GameObject& part);
        Vec3 newPlace;
        // Empty when the block still covers its old place after the change, as the grown one does.
        std::optional<Vec3> oldPlace;
    };
    // Growing by 3 widens the half size from 0.5 to 1.5, which takes in x = 1.2. The two moves
    // shift the part by 2 and 3, which clears x = 0.
    const Case cases[] = {
        {"the block grows", [](GameObject& block, GameObject&) { block.transform().SetLocalScale(Vec3(3)); }, {1.2f, 20, 0}, {}},
        {"a part moves on the block",
         [](GameObject&, GameObject& part) {
             part.transform().SetLocalPosition({2, 0, 0});
         },
         {2, 20, 0},
         Vec3(0, 20, 0)},
        {"the block moves",
         [](GameObject& block, GameObject&) {
             block.transform().SetPosition({3, 20, 0});
         },
         {3, 20, 0},
         Vec3(0, 20, 0)},
    };
    for (const Case& c : cases) {
        GameObject* block = Create("Block");
        block->transform().SetPosition({0, 20, 0});
        block->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* part = Create("Part");
        part->transform().SetParent(&block->transform(), false);
        part->AddComponent<BoxCollider>();
        // A second box gives the body more than one collider. It stays to the left of the rays in
        // all three cases, even at x = -3 once the block moves.
        GameObject* other = Create("Other");
        other->transform().SetParent(&block->transform(), false);
        other->transform().SetLocalPosition({-6, 0, 0});
        other->AddComponent<BoxCollider>();
        // Lets the block stand still for a while, so that its bounds are settled before the
        // change.
        Step(10);
        RaycastHit hit;
        // The new place must be empty beforehand, or the hit after the change would prove nothing.
        ASSERT_FALSE(Physics::Raycast(c.newPlace - Vec3(0, 0, 5), {0, 0, 1}, 10, hit)) << c.what;
        c.change(*block, *part);
        Step();
        EXPECT_TRUE(Physics::Raycast(c.newPlace - Vec3(0, 0, 5), {0, 0, 1}, 10, hit)) << c.what;
        if (c.oldPlace) {
            EXPECT_FALSE(Physics::Raycast(*c.oldPlace - Vec3(0, 0, 5), {0, 0, 1}, 10, hit)) << c.what;
        }
        GameObject::Destroy(block);
        Step();
    }
}

TEST_F(QueryTest, ADegenerateRayFindsNothing) {
    RaycastHit hit;
    // With a proper direction and length this ray would hit "Near", so the misses come from the
    // zero direction and the zero or negative length.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1, hit));
}

TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
    GameObject* hero = Create("Hero");
    hero->transform().SetPosition({0, 0, 4.5f});  // inside "Near"
    // Keeps the hero where the ray starts.
    hero->AddComponent<Rigidbody>()->SetUseGravity(false);
    hero->AddComponent<SphereCollider>()->SetRadius(0.3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 4.5f}, {0, 0, 1}, 100, hit, Physics::ALL_LAYERS));
    EXPECT_EQ(hit.collider->name(), "Far") << "neither the hero's own sphere nor the box around it";
    std::vector<RaycastHit> hits;
    // "Far" alone is counted, so the list form follows the same rule for colliders around the
    // start.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 4.5f}, {0, 0, 1}, 100, hits, Physics::ALL_LAYERS), 1);
}

}  // namespace
}  // namespace zk::testing
