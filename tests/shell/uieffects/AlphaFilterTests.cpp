/*
 * Checks that a touch on a transparent part of a sprite falls through to the button behind it,
 * while a solid part takes the touch itself.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/AlphaRaycastFilter.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using AlphaFilter = testing::UiTest;

TEST_F(AlphaFilter, TouchesOnTransparentPixelsReachWhatIsBehind) {
    int behind = 0, front = 0;
    Button* back = Ui::CreateButton(root(), "Behind", "", {200, 200}, Color::White());
    back->OnClick.Add([&behind] { ++behind; });
    // A 2 × 1 sprite: its left half transparent, its right half solid.
    Image* image = Ui::CreateImage(root(), "Round Button", Color::White(), {200, 200});
    image->alphaWidth = 2;
    image->alphaHeight = 1;
    image->alphaMask = {0, 255};
    auto* button = image->gameObject().AddComponent<Button>();
    button->OnClick.Add([&front] { ++front; });
    image->gameObject().AddComponent<AlphaRaycastFilter>();
    ASSERT_TRUE(image->alphaHitTest);

    Tap({220, 480});
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(front, 0);
    // The counters run on across both taps: x 220 fell on the transparent half and x 320 falls on
    // the solid one, so `behind` staying at 1 shows that this touch went no further.
    Tap({320, 480});
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(front, 1);
}

}  // namespace
}  // namespace zk
