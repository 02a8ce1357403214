#include "run/AutoPlay.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

ScreenShape Box(Vec2 center, Vec2 half, float degrees = 0.0f) {
    const Mat4 m = glm::translate(Mat4(1.0f), Vec3(center, 0)) * glm::mat4_cast(QuatFromEuler(Vec3(0, 0, degrees)));
    return ScreenShape::FromBox(m, Vec3(0), Vec3(half, 0.5f));
}

TEST(BotShapeTest, SlabSpansOfAnUprightAndATurnedBox) {
    float low, high;
    const ScreenShape upright = Box(Vec2(0, 5), Vec2(1, 0.5f));
    ASSERT_TRUE(upright.SpanInSlabX(-0.2f, 0.2f, low, high));
    EXPECT_NEAR(low, 4.5f, 1e-4f);
    EXPECT_NEAR(high, 5.5f, 1e-4f);
    EXPECT_FALSE(upright.SpanInSlabX(1.5f, 2.0f, low, high));

    // A bar turned 45 degrees is lowest at its ends, not over its whole bounding box.
    const ScreenShape turned = Box(Vec2(0, 5), Vec2(2, 0.1f), 45.0f);
    ASSERT_TRUE(turned.SpanInSlabX(-0.1f, 0.1f, low, high));
    EXPECT_GT(low, 4.7f);
    EXPECT_LT(high, 5.3f);
    ASSERT_TRUE(turned.SpanInSlabY(4.9f, 5.1f, low, high));
    EXPECT_GT(low, -0.3f);
    EXPECT_LT(high, 0.3f);
}

TEST(BotChoiceTest, SteersIntoTheGapAndWaitsWhenEverythingCloseIsBlocked) {
    const float radius = 0.32f, xBound = 2.5f;
    float x = 0;
    // A wall across the lane at height 4 with a gap of 1.3 units on the right.
    std::vector<ScreenShape> shapes{Box(Vec2(-0.75f, 4.0f), Vec2(1.75f, 0.3f)), Box(Vec2(2.45f, 4.0f), Vec2(0.15f, 0.3f))};
    ASSERT_TRUE(AutoPlay::Choose(shapes, Vec2(0, 0), radius, xBound, 2.25f, x));
    EXPECT_GT(x, 1.3f);
    EXPECT_LT(x, 2.3f);

    // Closed all the way across, close ahead: lift the finger.
    shapes = {Box(Vec2(0, 1.0f), Vec2(3.0f, 0.3f))};
    EXPECT_FALSE(AutoPlay::Choose(shapes, Vec2(0, 0), radius, xBound, 2.25f, x));

    // Far enough ahead, keep climbing.
    shapes = {Box(Vec2(0, 5.0f), Vec2(3.0f, 0.3f))};
    EXPECT_TRUE(AutoPlay::Choose(shapes, Vec2(0, 0), radius, xBound, 2.25f, x));
}

TEST(BotChoiceTest, NeverDragsThroughAWallBesideTheHero) {
    // A post right of the hero at its height; the open column lies behind it.
    const std::vector<ScreenShape> shapes{Box(Vec2(1.0f, 0.0f), Vec2(0.1f, 1.0f)), Box(Vec2(-1.2f, 2.0f), Vec2(1.4f, 0.3f))};
    float x = 0;
    AutoPlay::Choose(shapes, Vec2(0.3f, 0.0f), 0.32f, 2.5f, 2.25f, x);
    EXPECT_LT(x + 0.32f, 0.9f);
}

}  // namespace
}  // namespace zk
