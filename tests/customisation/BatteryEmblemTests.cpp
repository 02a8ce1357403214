/*
 * Checks that the three battery states can be told apart by shape alone, without colour. One test
 * looks at the outlines, their winding, size and bounds; the other compares the icons drawn from
 * the same shapes pixel by pixel.
 */
#include "customisation/BatteryEmblem.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

constexpr BatteryState STATES[] = {BatteryState::Green, BatteryState::Yellow, BatteryState::Red};

// Shoelace formula: sums the cross products of neighbouring corners, with the modulo closing the
// loop from last to first. A unit square gives +1 counter-clockwise and -1 clockwise, so one
// comparison checks both winding and size.
float SignedArea(const Outline& outline) {
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

TEST(BatteryEmblem, EachStateHasItsOwnShapeWithACounterClockwiseOutlineInsideTheSquare) {
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 3; ++j) EXPECT_NE(BatteryEmblem::ShapeOf(STATES[i]), BatteryEmblem::ShapeOf(STATES[j]));
    for (BatteryState state : STATES) {
        SCOPED_TRACE(BatteryStateName(state));
        const Outline& outline = BatteryEmblem::OutlineOf(BatteryEmblem::ShapeOf(state));
        ASSERT_GE(outline.size(), 3u);
        // Big enough to read at phone size, and wound as the extrusion and the rasteriser expect.
        EXPECT_GT(SignedArea(outline), 0.12f);
        for (const Vec2& p : outline) {
            EXPECT_LE(std::abs(p.x), 0.5f);
            EXPECT_LE(std::abs(p.y), 0.5f);
        }
    }
}

TEST(BatteryEmblem, TheIconsAreFilledShapesThatDifferFromEachOther) {
    auto covered = [](const Texture& icon, int x, int y) { return icon.GetPixel(x, y).a > 0.5f; };
    for (size_t i = 0; i < 3; ++i) {
        const Texture& a = *BatteryEmblem::Icon(BatteryEmblem::ShapeOf(STATES[i]));
        ASSERT_EQ(a.width(), BatteryEmblem::ICON_SIZE);
        int inked = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) inked += covered(a, x, y);
        // More than a sixth of the pixels must be covered, which rules out a mere outline or an
        // empty icon.
        EXPECT_GT(inked, a.width() * a.height() / 6) << BatteryStateName(STATES[i]);
        EXPECT_EQ(a.GetPixel(0, 0).a, 0.0f) << "the margin stays clear";
        for (size_t j = i + 1; j < 3; ++j) {
            const Texture& b = *BatteryEmblem::Icon(BatteryEmblem::ShapeOf(STATES[j]));
            int differ = 0;
            // Counts pixels covered in exactly one of the two icons; the comparison adds 0 or 1.
            // More than an eighth of the icon must differ.
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) differ += covered(a, x, y) != covered(b, x, y);
            EXPECT_GT(differ, a.width() * a.height() / 8) << BatteryStateName(STATES[i]) << " and " << BatteryStateName(STATES[j]);
        }
    }
}

}  // namespace
}  // namespace zk
