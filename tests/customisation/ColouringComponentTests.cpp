/*
 * Checks two components that colour other objects, with a headless render system: ColorSolid gives
 * a mesh renderer a material of its own, and GradientColor tweens an image's colour through the
 * keys of a gradient. Each test sets the fields, advances frames and reads the colour back. The
 * gradient's fade tests add the component to an inactive object, so that its fields are complete
 * before activation starts it.
 */
#include "customisation/ColorSolid.h"
#include "customisation/GradientColor.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// Compares red, green and blue but not alpha. Fades are sampled at whole frames, so those checks
// pass a wider tolerance than the default.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

class Colouring : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<RenderSystem>(RenderOptions{.headless = true}));
        UiSystem::Install(engine());
    }
};

TEST_F(Colouring, SolidGivesItsRendererAnOwnEmissiveMaterialAndFollowsItsColour) {
    auto shared = Material::Create("Standard", Color::White());
    std::array<GameObject*, 2> objects{};
    std::array<ColorSolid*, 2> solids{};
    for (size_t i = 0; i < 2; ++i) {
        objects[i] = Create("Solid " + std::to_string(i));
        objects[i]->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Box(Vec3(1))), shared);
        solids[i] = objects[i]->AddComponent<ColorSolid>();
    }
    solids[0]->ObjectColor = Color(1, 0, 0);
    solids[1]->ObjectColor = Color(0, 0, 1);
    Step();
    for (size_t i = 0; i < 2; ++i) {
        const auto& m = objects[i]->GetComponent<MeshRenderer>()->sharedMaterial();
        ASSERT_EQ(m, solids[i]->materialColored) << i;
        EXPECT_EQ(m->shaderName(), "Mobile/Emissive") << i;
        EXPECT_EQ(m->color(), solids[i]->ObjectColor) << i;
    }
    EXPECT_EQ(shared->color(), Color::White()) << "the shared material is left alone";

    // Only the first solid changes here; the second must stay blue, which shows that the two
    // materials are separate.
    solids[0]->ObjectColor = Color(0, 1, 0);
    Step();
    EXPECT_EQ(solids[0]->materialColored->color(), Color(0, 1, 0));
    EXPECT_EQ(solids[0]->currentColor, Color(0, 1, 0));
    EXPECT_EQ(solids[1]->materialColored->color(), Color(0, 0, 1));
}

TEST_F(Colouring, GradientJumpsToTheFirstKeyThenFadesThroughTheOthersAndStartsOver) {
    GameObject* object = Create("Glow");
    Image* image = object->AddComponent<Image>();
    image->color = Color::White();
    object->SetActive(false);
    auto* gradient = object->AddComponent<GradientColor>();
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    // A fade lasts the key's own time multiplied by timeMultiplier, not the gap between keys: 0.5
    // * 4 = 2 s to green, then 1.0 * 4 = 4 s to blue. The first key at 0 is applied without a
    // fade.
    gradient->colorGradient = Gradient({{0.0f, red}, {0.5f, green}, {1.0f, blue}});
    gradient->timeMultiplier = 4;
    object->SetActive(true);

    Step(2);
    ExpectColor(image->color, red, "first key at once");
    StepSeconds(1.0f);
    ExpectColor(image->color, Color::Lerp(red, green, 0.5f), "halfway through the 2 s fade", 0.1f);
    StepSeconds(1.0f);
    ExpectColor(image->color, green, "second key after 2 s", 0.05f);
    StepSeconds(2.0f);
    ExpectColor(image->color, Color::Lerp(green, blue, 0.5f), "halfway through the 4 s fade", 0.1f);
    StepSeconds(2.0f);
    Step(3);
    ExpectColor(image->color, red, "over again", 0.1f);

    object->SetActive(false);
    const Color frozen = image->color;
    // Switching on and off within one frame must leave neither a running tween nor a changed
    // colour behind. The 3 s wait outlasts the first 2 s fade, so a leftover tween would show.
    object->SetActive(true);
    object->SetActive(false);
    StepSeconds(3.0f);
    EXPECT_EQ(image->color, frozen) << "a disabled gradient stops";
    EXPECT_FALSE(Tween::IsTweening(*object));
}

// Both keys lie at time 0, so a whole round takes no time. Starting over within the same frame
// would never end; the ten steps must return, with the later key, blue, showing.
TEST_F(Colouring, ZeroLengthKeysDoNotHangTheFrame) {
    GameObject* object = Create("Blink");
    Image* image = object->AddComponent<Image>();
    object->SetActive(false);
    auto* gradient = object->AddComponent<GradientColor>();
    gradient->colorGradient = Gradient({{0.0f, Color(1, 0, 0)}, {0.0f, Color(0, 0, 1)}});
    object->SetActive(true);
    Step(10);
    ExpectColor(image->color, Color(0, 0, 1), "last key wins each frame");
}

TEST_F(Colouring, ComponentsWithoutTheirTargetOnlyWarn) {
    LogCapture log;
    Create("Bare")->AddComponent<ColorSolid>();
    Create("Bare image")->AddComponent<GradientColor>()->colorGradient = Gradient::Constant(Color(1, 0, 0));
    Step(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no renderer"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no image"));
}

}  // namespace
}  // namespace zk
