/*
 * Tests how the colour manager spreads a palette and the battery colour over the materials,
 * images, texts, camera and fog registered with it. The fixture gives it three known palettes and
 * a charge that tests change through a plain field. Theme colours are applied by
 * ChangeThemedColors, which also reads the charge, and battery colours by ChangeBatteryColors, so
 * a test sets the charge first and then calls the one it needs. Expected values are worked out
 * from the palette and compared with a small tolerance.
 */
#include "customisation/ColorManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zk {
namespace {

// Compares channel by channel, alpha included, so a failure names the target and shows which
// channel is off. The tolerance absorbs float rounding; texture checks pass a wider one.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

const Color GREEN{0.1921569f, 0.7843137f, 0.0f, 1.0f};
const Color YELLOW{0.9960784f, 0.7803922f, 0.01960784f, 1.0f};
const Color RED{0.9294118f, 0.0f, 0.007843138f, 1.0f};

// Each obstacle colour uses a different channel, so a mixed-up group shows at once, and the shade
// tells the palettes apart. The background colours are, in order, the background, the circuit's
// mask and its lines.
ColorPalette Palette(float shade) {
    return {{Color(shade, 0, 0), Color(0, shade, 0), Color(0, 0, shade)},
            {Color(0.4f, 0.6f, 0.8f, 1.0f), Color(0.5f, 0.5f, 1.0f, 1.0f), Color(1.0f, 0.5f, 0.25f, 1.0f)}};
}

/// A manager made without a themes file, with three palettes and a charge the test sets.
class Colours : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetAssetsPath(dataDir());  // no colours/palettes.json here: the test's palettes stay
        manager = Create("ColorManager")->AddComponent<ColorManager>();
        manager->colorPalettes = {Palette(0.2f), Palette(0.5f), Palette(0.9f)};
        // The lambda reads the field at each call, so a test only assigns charge and need not tell
        // the manager.
        manager->batteryLevelSource = [this] { return charge; };
    }
    // The assets path is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override {
        Application::SetAssetsPath(testing::SourceAssetsDir());
        EngineTest::TearDown();
    }

    ColorManager* manager = nullptr;
    float charge = 1.0f;
};

// Records 200 draws from a fixed seed, seeds again and lets the manager use the same sequence.
// This holds only if each palette change takes exactly one draw from the shared generator; an
// extra draw would shift every later expectation.
TEST_F(Colours, NewPaletteComesFromTheSharedGeneratorAndNeverRepeatsTheCurrentOne) {
    constexpr int DRAWS = 200;
    Random::Seed(77);
    std::vector<int> draws;
    for (int i = 0; i < DRAWS; ++i) draws.push_back(Random::Range(0, 3));

    Random::Seed(77);
    manager->currentPalette = 2;
    bool sawRepeatDraw = false;
    for (int i = 0; i < DRAWS; ++i) {
        const int before = manager->currentPalette;
        // A draw equal to the current palette moves on to the next, wrapping at three: with
        // palette 2 showing, a draw of 2 gives (2 + 1) % 3 = 0. Other draws are used as they are.
        const int expected = draws[static_cast<size_t>(i)] == before ? (before + 1) % 3 : draws[static_cast<size_t>(i)];
        sawRepeatDraw |= draws[static_cast<size_t>(i)] == before;
        manager->ChangeThemedColors();
        ASSERT_EQ(manager->currentPalette, expected) << "draw " << i;
        ASSERT_NE(manager->currentPalette, before) << "draw " << i;
    }
    // Without at least one such draw the wrap rule above would go untested, so the chosen seed
    // must provide one.
    EXPECT_TRUE(sawRepeatDraw) << "the seed never drew the current palette; pick another";
}

// With one palette there is nothing else to move to, so the rule against repeats must give way and
// the index stays 0. The material is blackened before every change, which proves that the colour
// is written again and not skipped as unchanged.
TEST_F(Colours, SinglePaletteIsAppliedAgain) {
    manager->colorPalettes = {Palette(0.3f)};
    auto main = Material::Create("Standard", Color::Black());
    manager->obstacleMaterialsMain.push_back(main);
    for (int i = 0; i < 5; ++i) {
        main->SetColor(Color::Black());
        manager->ChangeThemedColors();
        EXPECT_EQ(manager->currentPalette, 0);
        ExpectColor(main->color(), Color(0.3f, 0, 0), "re-applied");
    }
}

TEST_F(Colours, ObstacleGroupsTakeTheirPaletteColourAndImagesKeepTheirAlpha) {
    std::array<std::shared_ptr<Material>, 3> materials{Material::Create(), Material::Create(), Material::Create()};
    manager->obstacleMaterialsMain.push_back(materials[0]);
    manager->obstacleMaterialsSecondary.push_back(materials[1]);
    manager->obstacleMaterialsTertiary.push_back(materials[2]);
    std::array<Image*, 3> images{};
    for (size_t k = 0; k < 3; ++k) {
        images[k] = Create("Image " + std::to_string(k))->AddComponent<Image>();
        // Gives the images alphas of 0.25, 0.5 and 0.75, so that an alpha overwritten by the
        // palette or taken from another image is noticed.
        images[k]->color = Color(1, 1, 1, 0.25f * static_cast<float>(k + 1));
    }
    manager->obstacleImagesMain.push_back(images[0]);
    manager->obstacleImagesSecondary.push_back(images[1]);
    manager->obstacleImagesTertiary.push_back(images[2]);

    manager->ChangeThemedColors(1);
    const ColorPalette& p = manager->CurrentPalette();
    for (size_t k = 0; k < 3; ++k) {
        ExpectColor(materials[k]->GetColor("_Color"), p.obstacleColors[k], "material " + std::to_string(k));
        ExpectColor(images[k]->color, p.obstacleColors[k].WithAlpha(0.25f * static_cast<float>(k + 1)), "image " + std::to_string(k));
    }
}

// One charge with the factors expected at it. The circuit factors scale the palette's colours
// directly, while wall comes on top of a background already scaled by the charge.
struct DimCase {
    float charge;
    float circuitMask;   // share of the mask colour
    float circuitLines;  // share of the lines colour
    float wall;          // extra dimming of background materials and images
};

TEST_F(Colours, BackgroundFogAndCircuitDimWithTheCharge) {
    auto* cameraObject = Create("Background Camera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    manager->SetBackgroundCamera(camera);
    auto circuit = Material::Create();
    manager->circuitMaterial = circuit;
    auto wall = Material::Create();
    manager->backgroundMaterials.push_back(wall);
    Image* backdrop = Create("Backdrop")->AddComponent<Image>();
    backdrop->color = Color(1, 1, 1, 0.8f);
    manager->backgroundImages.push_back(backdrop);
    auto gradient = Texture::Create(1, 64);
    manager->backgroundGradients.push_back(gradient);

    const Color bg{0.4f, 0.6f, 0.8f, 1.0f};
    for (const DimCase& c : {DimCase{1.0f, 1.0f, 1.0f, 1.0f}, DimCase{0.5f, 0.65f, 0.775f, 0.6f}, DimCase{0.0f, 0.3f, 0.55f, 0.2f}}) {
        charge = c.charge;
        manager->ChangeThemedColors(0);
        const std::string at = "charge " + std::to_string(c.charge);
        // Scaling takes the alpha along, so at charge 0.5 the background is (0.2, 0.3, 0.4, 0.5).
        const Color b = bg * c.charge;
        ExpectColor(camera->backgroundColor, b, at + " camera");
        ExpectColor(RenderSettings::fogColor(), b, at + " fog");
        ExpectColor(circuit->GetColor("_MaskColor"), Color(0.5f, 0.5f, 1.0f, 1.0f) * c.circuitMask, at + " mask");
        ExpectColor(circuit->GetColor("_Color"), Color(1.0f, 0.5f, 0.25f, 1.0f) * c.circuitLines, at + " lines");
        // The wall is dimmed twice: at charge 0.5 its red is 0.4 * 0.5 * 0.6 = 0.12.
        ExpectColor(wall->color(), b * c.wall, at + " wall");
        // The gradient is the background colour in the middle, with the circuit's mask colour added at the top and
        // darker at the foot; it stays opaque even where the background is transparent black.
        const Color mask = Color(0.5f, 0.5f, 1.0f, 1.0f) * c.circuitMask;
        ExpectColor(gradient->GetPixel(0, 32), b.WithAlpha(1.0f), at + " gradient's middle", 0.02f);
        // The sum can pass 1 and is clamped per channel: at full charge (0.4, 0.6, 0.8) plus (0.5,
        // 0.5, 1.0) gives (0.9, 1, 1).
        const Color top = b + mask;
        ExpectColor(gradient->GetPixel(0, 63), Color(std::min(top.r, 1.0f), std::min(top.g, 1.0f), std::min(top.b, 1.0f), 1.0f),
                    at + " gradient's top", 0.02f);
        const Color foot = gradient->GetPixel(0, 0);
        // Only an upper limit is set, 60 percent of the background's channel sum and a little
        // slack, so the exact shade at the foot stays free.
        EXPECT_LE(foot.r + foot.g + foot.b, (b.r + b.g + b.b) * 0.6f + 0.01f) << at << " gradient's foot";
        // Only the colour dims: the image's own opacity would otherwise shrink with every palette change.
        ExpectColor(backdrop->color, (b * c.wall).WithAlpha(0.8f), at + " image");
    }
    // At charge 0 the background is transparent black.
    ExpectColor(camera->backgroundColor, Color::Clear(), "empty phone");

    // A later change of charge alone leaves the theme as it was.
    charge = 1.0f;
    // The camera still has the empty look from the last pass, and recolouring the battery must not
    // touch it even though the charge is full again.
    manager->ChangeBatteryColors();
    ExpectColor(camera->backgroundColor, Color::Clear(), "until the next palette");
}

// The manager can outlive the scenes whose objects it colours, so its lists must cope with targets
// that have gone. Destroyed objects and a material with no other owner have to drop out during the
// next change, while the surviving text stays.
TEST_F(Colours, TargetsOfAnEndedSceneAreDroppedNotTouched) {
    Camera* camera = Create("Camera")->AddComponent<Camera>();
    manager->SetBackgroundCamera(camera);
    Image* image = Create("Image")->AddComponent<Image>();
    manager->backgroundImages.push_back(image);
    manager->batteryTexts.push_back(Create("Text")->AddComponent<Text>());
    manager->obstacleMaterialsMain.push_back(Material::Create());  // nobody else holds it
    GameObject::Destroy(&camera->gameObject());
    GameObject::Destroy(&image->gameObject());
    // Gives the destruction a frame to take effect before the lists are used.
    Step();
    manager->ChangeThemedColors(1);
    manager->ChangeBatteryColors(0.1f);
    EXPECT_TRUE(manager->cameraBG.empty());
    EXPECT_TRUE(manager->backgroundImages.empty());
    EXPECT_TRUE(manager->obstacleMaterialsMain.empty());
    EXPECT_EQ(manager->batteryTexts.size(), 1u);
}

// With three palettes the valid indices are 0 to 2, so 3 and -1 test just past each end. Each must
// log one line and leave palette 1 selected.
TEST_F(Colours, PaletteIndexOutOfRangeChangesNothing) {
    LogCapture log;
    manager->ChangeThemedColors(1);
    manager->ChangeThemedColors(3);
    manager->ChangeThemedColors(-1);
    EXPECT_EQ(manager->currentPalette, 1);
    EXPECT_EQ(log.Count("no palette"), 2u);
}

struct ChargeCase {
    float level;
    Color expected;
};

TEST_F(Colours, BatteryColourFollowsTheStateOfTheCharge) {
    // The levels sit on both sides of each limit: 0.329 is red and 0.33 already yellow, 0.66 is
    // still yellow and 0.661 green. Both limits therefore belong to yellow.
    for (const ChargeCase& c :
         {ChargeCase{0.0f, RED}, {0.329f, RED}, {0.33f, YELLOW}, {0.5f, YELLOW}, {0.66f, YELLOW}, {0.661f, GREEN}, {1.0f, GREEN}}) {
        ExpectColor(manager->GetBatteryColor(c.level), c.expected, "level " + std::to_string(c.level));
        // The overload without a level must give the same answer from the charge source.
        charge = c.level;
        ExpectColor(manager->GetBatteryColor(), c.expected, "shown level " + std::to_string(c.level));
    }
    ExpectColor(manager->GetBatteryColorForState(BatteryState::Universal), Color::White(), "universal");
    ExpectColor(manager->GetBatteryColorForState(BatteryState::Green), GREEN, "green");
}

TEST_F(Colours, ForcedChargeRecoloursEveryBatteryTarget) {
    auto bright = Material::Create();
    auto dark = Material::Create();
    manager->batteryMaterials.push_back(bright);
    manager->darkBatteryMaterials.push_back(dark);
    Text* label = Create("Label")->AddComponent<Text>();
    manager->batteryTexts.push_back(label);
    Image* fill = Create("Fill")->AddComponent<Image>();
    manager->batteryFill = fill;

    // The charge stays at 0.1 for the rest of the test, so the yellow and green below can come
    // only from the forced state.
    charge = 0.1f;  // what the HUD reports while the tutorial forces a low battery
    manager->ChangeBatteryColors();
    ExpectColor(bright->color(), RED, "material");
    ExpectColor(bright->GetColor("_EmissionColor"), RED, "emission");
    // Dark targets take the same colour times 0.35, for the surface and the emission alike; red
    // falls from about 0.929 to 0.325.
    ExpectColor(dark->color(), RED * 0.35f, "dark material");
    ExpectColor(dark->GetColor("_EmissionColor"), RED * 0.35f, "dark emission");
    ExpectColor(label->color, RED, "text");
    ExpectColor(fill->color, RED, "gauge");

    struct StateCase {
        BatteryState state;
        Color expected;
    };
    // A forced state wins over the charge of 0.1. Universal is the exception: the gauge is
    // expected to be red, the colour of that low charge, and not the white that
    // GetBatteryColorForState gives for it.
    for (const StateCase& c : {StateCase{BatteryState::Yellow, YELLOW},
                               {BatteryState::Green, GREEN},
                               {BatteryState::Red, RED},
                               {BatteryState::Universal, RED}}) {
        manager->ChangeBatteryColors(c.state);
        ExpectColor(fill->color, c.expected, "state " + std::to_string(static_cast<int>(c.state)));
        ExpectColor(dark->color(), c.expected * 0.35f, "dark, state " + std::to_string(static_cast<int>(c.state)));
    }
}

// The tier serves as an index into rarityColors. Values outside it, here -1 and 6, must give white
// and not read past the array.
TEST_F(Colours, RarityColourByTierValue) {
    manager->rarityColors[3] = Color(0.1f, 0.2f, 0.3f);
    ExpectColor(manager->RarityColor(3), Color(0.1f, 0.2f, 0.3f), "epic");
    ExpectColor(manager->RarityColor(-1), Color::White(), "none");
    ExpectColor(manager->RarityColor(6), Color::White(), "past premium");
}

// Applies two presets in turn, so the second check also shows that the distances of the first are
// replaced.
TEST_F(Colours, FogSettingsAreLinearWithTheScreensDistances) {
    manager->SetFog(manager->characterSelectFog);
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 6.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 10.0f);
    manager->SetFog(manager->gameFog);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 13.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 18.0f);
}

}  // namespace
}  // namespace zk
