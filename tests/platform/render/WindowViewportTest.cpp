/*
 * Checks how a drawable of any size is cut down to a centred viewport between 3 : 4 and 9 : 19.5.
 */
#include "platform/render/Window.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(WindowViewport, APhoneShapedScreenFillsTheWindowAndOtherShapesGetBarsOnTheLongSides) {
    struct Case {
        const char* what;
        int width, height;
        Rect expected;
    };
    // For 1600 by 900 the width is 900 * 3 / 4 = 675, and half of the remaining 925 is 462.5,
    // expected as 462. For 400 by 1200 the height is 400 * 19.5 / 9, rounded to 867, with 166
    // below the half of 333.
    const Case cases[] = {
        {"the phone's own 9 : 16", 540, 960, {0, 0, 540, 960}},
        {"a high-density 9 : 16 drawable", 1080, 1920, {0, 0, 1080, 1920}},
        {"the widest shape, 3 : 4", 768, 1024, {0, 0, 768, 1024}},
        {"the tallest shape, 9 : 19.5", 1080, 2340, {0, 0, 1080, 2340}},
        {"a landscape desktop window gets bars left and right", 1600, 900, {462, 0, 675, 900}},
        {"a square window is kept to 3 : 4", 1000, 1000, {125, 0, 750, 1000}},
        {"a window taller than any phone gets bars above and below", 400, 1200, {0, 166, 400, 867}},
        {"an empty window still gets a pixel", 0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const Rect r = Window::PhoneViewport(c.width, c.height);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.what;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.what;
    }
}

}  // namespace
}  // namespace zk
