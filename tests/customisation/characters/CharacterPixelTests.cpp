#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "tests/customisation/characters/CharacterSupport.h"
#include "tests/support/Offscreen.h"

#include <cmath>

namespace zk::testing {
namespace {

constexpr int W = 480;
constexpr int H = 160;

/// A line-up of characters drawn with real GL offscreen, the way the carousel and the run show them.
class CharacterPixels : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        RenderSettings::Reset();
        render = AddOffscreenRenderer(engine(), W, H);
        ASSERT_TRUE(render->drawing()) << NEEDS_OFFSCREEN_GL;
        GameObject* cameraObject = Create("Camera");
        cameraObject->transform().SetPosition(Vec3(0, 0, -4.2f));
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->fieldOfView = 30.0f;
        camera->backgroundColor = BACKGROUND;
        MakeManager();
    }
    void TearDown() override {
        RenderSettings::Reset();
        CharacterTest::TearDown();
    }

    GameObject* Place(std::string_view id, float x) {
        CharacterRig* rig = nullptr;
        GameObject* model = manager->GenerateCharacterGameObject(CharacterReward(id), rig);
        model->transform().SetPosition(Vec3(x, 0, 0));
        return model;
    }
    /// The world x at the middle of a quarter of the screen, at the depth of the models.
    static float QuarterCentreX(int quarter) {
        const float halfWidth = 4.2f * std::tan(15.0f * 3.1415927f / 180.0f) * static_cast<float>(W) / static_cast<float>(H);
        return -halfWidth + halfWidth * (0.25f + 0.5f * static_cast<float>(quarter));
    }
    Color At(int x, int y) const { return PixelAt(*render, x, y); }
    /// The mean colour of the pixels of a column of the screen that are not background.
    Color ModelColour(int x0, int x1) const {
        Color sum(0, 0, 0, 0);
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < H; ++y) {
                const Color c = At(x, y);
                if (std::fabs(c.r - BACKGROUND.r) + std::fabs(c.g - BACKGROUND.g) + std::fabs(c.b - BACKGROUND.b) < 0.05f) continue;
                sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, 1);
                ++n;
            }
        return n ? Color(sum.r / n, sum.g / n, sum.b / n, static_cast<float>(n)) : Color(0, 0, 0, 0);
    }

    /// The highest row (origin bottom-left) where a column of the screen shows something.
    int TopRow(int x0, int x1) const {
        for (int y = H - 1; y >= 0; --y)
            for (int x = x0; x < x1; ++x) {
                const Color c = At(x, y);
                if (std::fabs(c.r - BACKGROUND.r) + std::fabs(c.g - BACKGROUND.g) + std::fabs(c.b - BACKGROUND.b) >= 0.05f) return y;
            }
        return -1;
    }

    static constexpr Color BACKGROUND{0.1f, 0.1f, 0.14f, 1.0f};
    RenderSystem* render = nullptr;
};

TEST_F(CharacterPixels, OwnedCharactersShowTheirSkinAndLockedOnesAreGrey) {
    unlocks->Unlock(Reward("C_000003"));
    unlocks->Unlock(Reward("A_000008"));
    Dress("C_000003").character_accessory = "A_000008";
    const char* lineup[] = {"C_000000", "C_000001", "C_000003", "C_000006"};
    GameObject* models[4] = {};
    for (int i = 0; i < 4; ++i) models[i] = Place(lineup[i], QuarterCentreX(i));
    Step(2);
    render->SaveScreenshot("character_lineup.png");

    const int quarter = W / 4;
    const Color spark = ModelColour(0, quarter);
    const Color cube = ModelColour(quarter, 2 * quarter);
    const Color pig = ModelColour(2 * quarter, 3 * quarter);
    const Color rocket = ModelColour(3 * quarter, W);
    for (const Color& c : {spark, cube, pig, rocket}) EXPECT_GT(c.a, 800.0f) << "a model fills part of its quarter";
    // The battery is green; the pig pink; cube and rocket are locked, so grey.
    EXPECT_GT(spark.g, spark.r + 0.1f);
    EXPECT_GT(spark.g, spark.b + 0.1f);
    EXPECT_GT(pig.r, pig.g + 0.1f);
    for (const Color& grey : {cube, rocket}) {
        EXPECT_NEAR(grey.r, grey.g, 0.03f);
        EXPECT_NEAR(grey.g, grey.b, 0.03f);
    }
    // The pig's sombrero stands on its head: without it the pig is lower.
    const int withHat = TopRow(2 * quarter, 3 * quarter);
    models[2]->GetComponent<CharacterRig>()->SetAccessory(nullptr);
    Step(2);
    EXPECT_GT(withHat, TopRow(2 * quarter, 3 * quarter) + 5);
}

TEST_F(CharacterPixels, TheDeadLookDarkensTheModel) {
    GameObject* model = Place("C_000000", 0.0f);
    Step(2);
    const Color alive = ModelColour(0, W);
    model->GetComponent<CharacterRig>()->SetMatAsDead();
    Step(2);
    const Color dead = ModelColour(0, W);
    EXPECT_LT(dead.r + dead.g + dead.b, 0.6f * (alive.r + alive.g + alive.b));
}

}  // namespace
}  // namespace zk::testing
