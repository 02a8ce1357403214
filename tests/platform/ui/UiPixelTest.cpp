/*
 * Renders the interface and reads pixels back to check that shapes, fills, text and draw order
 * really reach the screen. SetUp adds the interface system, a camera with a black background and a
 * canvas to the engine. Each test then adds its elements, steps so that frames are drawn, and
 * samples colours with At. Elements use pure red, green or blue, so one channel tells which of
 * them covers a pixel.
 */
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/PixelTest.h"

#include <cstdlib>

namespace zk::testing {
namespace {

/// Draws the interface with real GL on SDL's offscreen driver, over a camera's black background.
class UiPixels : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the code below would go on with an engine that may not be ready.
        if (HasFatalFailure()) return;
        ui = &UiSystem::Install(engine());
        Create("Camera")->AddComponent<Camera>()->backgroundColor = Color::Black();
        canvas = Ui::CreateCanvas(scene(), "Canvas");
    }
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiPixels, PanelsFillsAndTextReachTheScreen) {
    // Canvas units are half a pixel here: the 540 × 960 reference fits the 270 × 480 window.
    Image* panel = Ui::CreateImage(canvas->gameObject(), "Panel", Color(1, 0, 0, 1), {400, 400});
    // On screen the panel reaches 100 pixels from its centre with a corner radius of 40. The
    // sample 98 out on both axes is about 54 from the corner's centre at 60, 60, so it must be
    // empty.
    panel->cornerRadius = 80;
    Image* gauge = Ui::CreateImage(canvas->gameObject(), "Gauge", Color(0, 1, 0, 1), {200, 200});
    RectOf(gauge->gameObject()).SetAnchoredPosition({0, -340});
    gauge->type = Image::Type::Filled;
    gauge->fillMethod = Image::FillMethod::Radial360;
    gauge->fillOrigin = 2;
    gauge->SetFillAmount(0.5f);
    Text* label = Ui::CreateText(canvas->gameObject(), "Label", "8888", 120, {500, 160});
    RectOf(label->gameObject()).SetAnchoredPosition({0, 340});
    Step(2);
    EXPECT_GT(At(W / 2, H / 2).r, 0.9f) << "panel centre";
    EXPECT_LT(At(W / 2 - 98, H / 2 - 98).r, 0.1f) << "the rounded corner is cut away";
    EXPECT_GT(At(W / 2 - 95, H / 2).r, 0.9f) << "but the edge between the corners is filled";
    // The offset of 340 canvas units is 170 pixels. The gauge reaches 50 pixels to each side, so
    // the samples at 30 lie well inside its two halves.
    const int gaugeY = H / 2 - 170;
    EXPECT_GT(At(W / 2 + 30, gaugeY).g, 0.9f) << "the right half of a clockwise fill from the top";
    EXPECT_LT(At(W / 2 - 30, gaugeY).g, 0.1f);
    // The scanned box starts 150 pixels above the centre and the red panel ends at 100, so the
    // panel cannot add to this count.
    int lit = 0;
    for (int x = W / 2 - 120; x < W / 2 + 120; ++x)
        for (int y = H / 2 + 150; y < H / 2 + 190; ++y) lit += At(x, y).r > 0.5f ? 1 : 0;
    EXPECT_GT(lit, 200) << "the glyphs drew";
    if (const char* out = std::getenv("ZAPKIN_UI_PIXEL_PNG")) render->SaveScreenshot(out);
}

TEST_F(UiPixels, AWorldSpaceCanvasIsDrawnInTheScene) {
    GameObject* sign = scene().CreateGameObject("Sign");
    sign->SetLayer(5);
    RectOf(*sign).SetSizeDelta({2, 2});
    sign->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    sign->transform().SetPosition({0, 0, 5});
    Ui::CreatePanel(*sign, "Face", Color(0, 0, 1, 1));
    Step(2);
    EXPECT_GT(At(W / 2, H / 2).b, 0.9f) << "in front of the camera";
    EXPECT_LT(At(5, 5).b, 0.1f) << "and only where it is";
}

TEST_F(UiPixels, ACameraWithAnInterfaceOrderDrawsOverTheCanvasesBelowItAndUnderTheOnesAbove) {
    constexpr int PREVIEW_LAYER = 8;
    // Keeps the model out of the main camera's picture, so green on screen can come from the
    // preview camera alone.
    Camera::main()->cullingMask = ~LayerMask::Of(PREVIEW_LAYER);
    Ui::CreatePanel(canvas->gameObject(), "Screen", Color(1, 0, 0, 1));
    Canvas* top = Ui::CreateCanvas(scene(), "Panel Texts", 20);
    Image* text = Ui::CreateImage(top->gameObject(), "Text", Color(0, 0, 1, 1), {100, 100});
    text->raycastTarget = false;
    // The panel's 3D part: a green square filling the middle of its camera's view.
    GameObject* stage = Create("Stage");
    stage->transform().SetPosition({0, -500, 0});
    auto* preview = stage->AddChild("Preview Camera")->AddComponent<Camera>();
    // Clearing only depth keeps the red canvas drawn before it, which the corner sample at 5, 5
    // relies on.
    preview->clearFlags = CameraClearFlags::Depth;
    preview->cullingMask = LayerMask::Of(PREVIEW_LAYER);
    preview->depth = 50;
    // Order 10 puts this camera below the text canvas at 20 and above the first canvas. The text
    // is 50 pixels wide, so the sample 45 to the right of the centre is clear of it and shows the
    // model.
    preview->interfaceOrder = 10;
    GameObject* model = stage->AddChild("Model");
    model->transform().SetLocalPosition({0, 0, 4});
    model->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Quad(Vec2(2, 2))), Material::Create("Unlit", Color(0, 1, 0, 1)));
    model->SetLayer(PREVIEW_LAYER);
    Step(2);
    EXPECT_GT(At(W / 2, H / 2).b, 0.9f) << "the canvas above the camera";
    EXPECT_GT(At(W / 2 + 45, H / 2).g, 0.9f) << "the camera over the canvas below it";
    EXPECT_LT(At(W / 2 + 45, H / 2).r, 0.1f);
    EXPECT_GT(At(5, 5).r, 0.9f) << "the canvas below, outside the model";

    // With no order set, the camera draws before the canvases and the red screen covers the model
    // again.
    preview->interfaceOrder.reset();
    Step();
    EXPECT_GT(At(W / 2 + 45, H / 2).r, 0.9f) << "a plain camera draws with the scene, under every canvas";
}

}  // namespace
}  // namespace zk::testing
