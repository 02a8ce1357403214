#include "economy/CurrencyManager.h"
#include "pinball/PrizeManager.h"
#include "pinball/PrizePanel.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/PixelTest.h"

#include <gtest/gtest.h>

namespace zk::testing {
namespace {

/// The panel drawn with real GL over a white scene: the dim sheet, then the turning prize on top of it.
class PrizePanelPixels : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        if (HasFatalFailure()) return;
        UiSystem::Install(engine());
        Create("CurrencyManager")->AddComponent<CurrencyManager>();
        Create("Scene Camera")->AddComponent<Camera>()->backgroundColor = Color::White();
        Create("Sun")->AddComponent<Light>()->intensity = 1.0f;
        prizes = AddPrizeManager(scene());
        Step();
    }
    PrizeManager* prizes = nullptr;
};

TEST_F(PrizePanelPixels, TheCoinShowsOverTheDimmedSceneAndAllGoesWhenClosed) {
    EXPECT_GT(At(8, 8).r, 0.95f) << "a closed panel leaves the scene alone";
    prizes->ShowWithContinue({PrizeManager::Coins(BatteryState::Green, 10)});
    StepSeconds(1.6f);
    const Color corner = At(8, 8);
    EXPECT_LT(corner.r, 0.4f) << "the scene is dimmed behind the panel";
    // The coin stands a little above the middle of the screen.
    const Color coin = At(W / 2, H / 2 + 30);
    EXPECT_GT(coin.g, coin.r + 0.15f) << "a green coin";
    EXPECT_GT(coin.g, corner.g + 0.1f) << "drawn over the dim sheet";
    prizes->Hide();
    StepSeconds(0.5f);
    EXPECT_GT(At(8, 8).r, 0.95f);
    EXPECT_GT(At(W / 2, H / 2 + 30).r, 0.95f) << "the coin went with the panel";
}

TEST_F(PrizePanelPixels, TheConfettiFallsOverTheDimSheetNotBeneathIt) {
    prizes->ShowWithContinue({PrizeManager::Coins(BatteryState::Green, 10)});
    StepSeconds(1.0f);
    ASSERT_NE(prizes->confettiEffect, nullptr);
    ASSERT_GT(prizes->confettiEffect->particleCount(), 0);
    const Color dim = At(8, 8);
    int bright = 0;
    for (int y = 0; y < H; y += 4)
        for (int x = 0; x < W; x += 4) {
            const Color c = At(x, y);
            // The coin is green and white; confetti is pink and cyan.
            if (c.r + c.b > dim.r + dim.b + 0.5f && c.g < c.r + c.b) ++bright;
        }
    EXPECT_GT(bright, 10) << "confetti shows over the panel";
}

}  // namespace
}  // namespace zk::testing
