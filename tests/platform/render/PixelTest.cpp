/*
 * Draws small scenes through the real renderer and reads single pixels back. The fixture adds an
 * offscreen renderer and a main camera with a black background, each test builds a scene, and Step
 * draws the frame whose pixels At and Centre then read. Every test runs twice, once for each kind
 * of GL context. Render settings and the 2D batch's submitter outlive a single object, so the
 * fixture resets the former and the tests remove the latter themselves. Expected colours come from
 * simple light and blend sums, compared with a small tolerance.
 */
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UiBatch.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Offscreen.h"

#include <gmock/gmock.h>

#include <ostream>

namespace zk {

// Placed in zk outside the unnamed namespace, where argument-dependent lookup for Color finds it,
// so a failed colour check prints its four channels.
void PrintTo(const Color& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }

namespace {

// A portrait frame; the centre pixel used by most checks is (45, 80).
constexpr int W = 90;
constexpr int H = 160;

/// Draws with real GL on SDL's offscreen driver (EGL + llvmpipe without a display), once through a
/// desktop 3.3 core context and once through OpenGL ES 3.0 as phones have it.
class Pixels : public testing::EngineTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The base fixture goes first, because engine() and Create below depend on it.
        EngineTest::SetUp();
        RenderSettings::Reset();
        render = testing::AddOffscreenRenderer(engine(), W, H, GetParam());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to draw
        // without a working context.
        ASSERT_TRUE(render->drawing()) << testing::NEEDS_OFFSCREEN_GL;
        // Confirms that the context really is of the kind the parameter asked for; otherwise both
        // runs could quietly test the same one.
        EXPECT_EQ(render->rendererName().find("OpenGL ES") != std::string::npos, GetParam()) << render->rendererName();
        GameObject* o = Create("Camera");
        camera = o->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
    }
    void TearDown() override {
        // Settings are static, so a sun or fog set by one test would otherwise reach the next.
        RenderSettings::Reset();
        EngineTest::TearDown();
    }
    // Each call makes its own mesh and material. The default shader is unlit, so the pixel equals
    // the given colour without any light to reckon with.
    GameObject* Box(const Vec3& pos, const Color& color, const char* shader = "Unlit", Vec3 size = Vec3(1)) {
        GameObject* o = Create("Box");
        o->transform().SetPosition(pos);
        o->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Box(size)), Material::Create(shader, color));
        return o;
    }
    /// The colour at a pixel of the last drawn frame (origin bottom-left).
    Color At(int x, int y) { return testing::PixelAt(*render, x, y); }
    Color Centre() { return At(W / 2, H / 2); }
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

// Compares red, green and blue one by one and leaves alpha out, so a frame's alpha cannot fail a
// colour check.
MATCHER_P2(IsNear, expected, tolerance, "") {
    return std::fabs(arg.r - expected.r) <= tolerance && std::fabs(arg.g - expected.g) <= tolerance &&
           std::fabs(arg.b - expected.b) <= tolerance;
}

TEST_P(Pixels, ARedBoxSitsAtTheCentreOnTheBackground) {
    camera->backgroundColor = Color(0, 0, 1);
    // At this distance the box covers the middle of the view but not the corners, which must still
    // show the background.
    Box({0, 0, 5}, Color(1, 0, 0));
    Step();
    EXPECT_THAT(Centre(), IsNear(Color(1, 0, 0), 0.02f));
    EXPECT_THAT(At(2, 2), IsNear(Color(0, 0, 1), 0.02f));
    EXPECT_THAT(At(W - 3, H - 3), IsNear(Color(0, 0, 1), 0.02f));
    EXPECT_GT(render->stats().drawCalls, 0);
}

TEST_P(Pixels, LitFacesTowardsTheSunAreBrighterThanFacesAway) {
    RenderSettings::state.sunDirection = Vec3(0, 0, 1);  // shining the way the camera looks
    RenderSettings::state.ambientLight = Color(0.2f, 0.2f, 0.2f);
    RenderSettings::state.sunColor = Color(0.8f, 0.8f, 0.8f);
    GameObject* box = Box({0, 0, 5}, Color(1, 1, 1), "Standard");
    Step();
    // Ambient and sun add up on the facing side: 0.2 + 0.8 = 1 on a white surface.
    EXPECT_THAT(Centre(), IsNear(Color(1, 1, 1), 0.03f));
    box->transform().SetPosition({0, 0, 5});
    RenderSettings::state.sunDirection = Vec3(0, 0, -1);  // lighting the far side only
    Step();
    // With the sun turned round, the visible face gets the ambient 0.2 alone.
    EXPECT_THAT(Centre(), IsNear(Color(0.2f, 0.2f, 0.2f), 0.03f));
}

TEST_P(Pixels, OnlyTheFrontOfAOneSidedQuadIsDrawnEvenWhenMirrored) {
    struct Case {
        const char* what;
        Vec3 euler;
        Vec3 scale;
        bool drawn;
    };
    // A scale of -1 in x reverses the winding on screen. The renderer has to allow for that, so
    // that being drawn depends on the turn and not on the mirroring.
    const Case cases[] = {{"facing the camera", {0, 0, 0}, {1, 1, 1}, true},
                          {"turned away", {0, 180, 0}, {1, 1, 1}, false},
                          {"mirrored in x", {0, 0, 0}, {-1, 1, 1}, true},
                          {"mirrored and turned away", {0, 180, 0}, {-1, 1, 1}, false}};
    GameObject* quad = Create("Quad");
    quad->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Quad({2, 2})), Material::Create("Unlit", Color(0, 1, 0)));
    quad->transform().SetPosition({0, 0, 4});
    for (const Case& c : cases) {
        quad->transform().SetEulerAngles(c.euler);
        quad->transform().SetLocalScale(c.scale);
        Step();
        // The background is black, so green above one half means that the quad was drawn.
        EXPECT_EQ(Centre().g > 0.5f, c.drawn) << c.what;
    }
}

TEST_P(Pixels, FogDarkensFarObjectsAndNotNearOnes) {
    // Must reach past the far box, which ends at z = 34.
    camera->farClipPlane = 100;
    RenderSettings::SetFogColor(Color::Black());
    RenderSettings::SetFogStartDistance(3);
    RenderSettings::SetFogEndDistance(40);
    // Two white boxes, the far one big enough to cover the same pixel column above the near one.
    Box({0, -1.5f, 4}, Color::White(), "Unlit", Vec3(1));
    Box({0, 6, 30}, Color::White(), "Unlit", Vec3(8));
    Step();
    // Both rows are worked out once and used for both frames, since neither the camera nor the
    // boxes move.
    const int nearY = Camera::main()->WorldToScreenPoint({0, -1.5f, 4}).y;
    const int farY = Camera::main()->WorldToScreenPoint({0, 6, 30}).y;
    const Color nearOff = At(W / 2, nearY), farOff = At(W / 2, farY);
    // Reference frame with fog still off: both pixels must hit a white box before any darkening
    // can be put down to fog.
    EXPECT_THAT(nearOff, IsNear(Color::White(), 0.02f));
    EXPECT_THAT(farOff, IsNear(Color::White(), 0.02f));
    RenderSettings::SetFog(true);
    Step();
    const Color nearFog = At(W / 2, nearY), farFog = At(W / 2, farY);
    EXPECT_GT(nearFog.r, 0.9f);
    // The far box's front is at z = 26, so by depth about (40 - 26) / 37 = 0.38 of its white is
    // left. The near one, at 3.5, keeps about 0.99.
    EXPECT_LT(farFog.r, 0.4f);
    EXPECT_GT(farFog.r, 0.1f) << "linear fog between start and end is partial";
}

TEST_P(Pixels, ABurstOfParticlesShowsAndClearingRemovesIt) {
    GameObject* o = Create("Burst");
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0.0f;
    ps->startSize = 1.5f;
    ps->startLifetime = 5.0f;
    // A point shape with zero speed stacks all thirty particles on the object's position, which is
    // the centre of the view.
    ps->shape = EmitShape::Point;
    ps->startColor = Color(1, 0.8f, 0.2f);
    o->SetActive(true);
    o->transform().SetPosition({0, 0, 5});
    // A frame before any emission shows that the system draws nothing by itself, so the later
    // light must come from Emit.
    Step();
    EXPECT_THAT(Centre(), IsNear(Color::Black(), 0.01f));
    ps->Emit(30);
    Step();
    const Color lit = Centre();
    EXPECT_GT(lit.r, 0.6f);
    // The start colour has more red than blue, so the order of the channels shows that the tint is
    // used, whatever the blending adds up to.
    EXPECT_GT(lit.r, lit.b);
    ps->Clear();
    Step();
    EXPECT_THAT(Centre(), IsNear(Color::Black(), 0.01f));
}

TEST_P(Pixels, ScalingTheEmittersObjectScalesItsParticles) {
    GameObject* o = Create("Shield");
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->shape = EmitShape::Point;
    ps->startSpeed = 0.0f;
    ps->startSize = 0.2f;
    ps->startLifetime = 10.0f;
    o->SetActive(true);
    o->transform().SetPosition({0, 0, 5});
    ps->Emit(1);
    Step();
    const int offset = 12;  // pixels off centre, beyond the small particle
    EXPECT_LT(At(W / 2 + offset, H / 2).r, 0.05f);
    // Applied after the particle was born: its drawn size has to follow the object's scale,
    // growing from 0.2 to 2 units and so over the sampled pixel.
    o->transform().SetLocalScale(Vec3(10));
    Step();
    EXPECT_GT(At(W / 2 + offset, H / 2).r, 0.3f);
}

TEST_P(Pixels, ParticleTrailsStreakBehindMovingParticles) {
    GameObject* o = Create("Sparks");
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->shape = EmitShape::Point;
    ps->startSize = 0.05f;
    ps->startLifetime = 5.0f;
    ps->startSpeed = 6.0f;
    ps->simulationSpace = SimulationSpace::World;
    o->SetActive(true);
    // Shooting along +x (the emitter's local up turned to the right) from the left of the view.
    o->transform().SetPosition({-1.0f, 0, 5});
    o->transform().SetEulerAngles({0, 0, -90});
    // The run without trails comes first and shows that the spark alone does not light the centre.
    for (bool withTrails : {false, true}) {
        ps->trails.enabled = withTrails;
        ps->trails.lengthSec = 0.3f;
        ps->trails.width = 0.3f;
        ps->trails.colorOverLifetime = Gradient::Constant(Color(0, 1, 0, 1));
        // Removes the spark of the previous run, so the next one starts again at the emitter.
        ps->Clear();
        ps->Emit(1);
        // At speed 6 the spark has gone 1.5 units, from x = -1 to 0.5. The trail lasts 0.3
        // seconds, longer than the flight, so it still reaches back across x = 0.
        StepSeconds(0.25f);  // the spark is now right of centre; the streak covers the centre
        EXPECT_EQ(Centre().g > 0.2f, withTrails) << (withTrails ? "with trails" : "without trails");
    }
}

TEST_P(Pixels, ATrailDrawsAlongThePathTheObjectTook) {
    GameObject* o = Create("Comet");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->timeSec = 5;
    trail->widthMultiplier = 0.4f;
    trail->colorGradient = Gradient::Constant(Color(0, 1, 1, 1));
    for (int i = 0; i <= 20; ++i) {
        // Runs from x = -1.5 to 1.5 and passes the centre of the view at i = 10.
        o->transform().SetPosition({-1.5f + i * 0.15f, 0, 5});
        Step();
    }
    EXPECT_GT(Centre().g, 0.8f);
    EXPECT_LT(At(W / 2, H / 2 + 20).g, 0.1f) << "the ribbon is narrow";
}

TEST_P(Pixels, ACameraDrawsIntoARenderTextureThatReadsBack) {
    GameObject* o = Create("Offscreen Camera");
    Camera* rtCamera = o->AddComponent<Camera>();
    auto target = RenderTexture::Create(32, 32);
    // With a target texture set, the camera draws into that 32x32 picture and not onto the screen.
    rtCamera->targetTexture = target;
    rtCamera->backgroundColor = Color(1, 0, 1);
    rtCamera->cullingMask = LayerMask::Of(9);
    GameObject* box = Box({0, 0, 5}, Color(0, 1, 0));
    box->SetLayer(9);
    // The two cameras get masks that do not overlap: the box on layer 9 belongs in the texture
    // alone.
    camera->cullingMask = LayerMask::Of(0);
    Step();
    // The picture has to be fetched from the GPU first; the GetPixel calls below read the copy in
    // memory.
    ASSERT_TRUE(target->ReadPixels());
    EXPECT_THAT(target->texture()->GetPixel(16, 16), IsNear(Color(0, 1, 0), 0.02f));
    EXPECT_THAT(target->texture()->GetPixel(1, 1), IsNear(Color(1, 0, 1), 0.02f));
    EXPECT_THAT(Centre(), IsNear(Color::Black(), 0.01f)) << "the screen camera does not see layer 9";

    // The texture can be drawn in the world like any other.
    GameObject* card = Create("Card");
    auto m = Material::Create("Unlit");
    m->SetMainTexture(target->texture());
    // The card stays on the default layer, which the offscreen camera's mask leaves out, so the
    // texture is not sampled while it is being drawn into.
    card->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Quad({3, 3})), m);
    card->transform().SetPosition({0, 0, 3});
    Step();
    EXPECT_THAT(Centre(), IsNear(Color(0, 1, 0), 0.05f));
}

TEST_P(Pixels, ADisabledPhotoCameraRendersOnDemandWithItsOwnCanvas) {
    GameObject* o = Create("Photo Camera");
    Camera* photo = o->AddComponent<Camera>();
    photo->SetEnabled(false);
    auto target = RenderTexture::Create(32, 32);
    photo->targetTexture = target;
    photo->backgroundColor = Color(0, 0, 1);
    Box({0, 0, 5}, Color(0, 1, 0), "Unlit", Vec3(3.0f));  // fills the photo's middle, x 8..24
    Step();
    // ReadPixels reports failure as long as nothing has been drawn into the target.
    EXPECT_FALSE(target->ReadPixels()) << "a disabled camera draws nothing by itself";

    // A canvas given to the photo camera covers the left half of the screen, so half of the photo.
    const float w = static_cast<float>(W), h = static_cast<float>(H);
    // The callback holds references to w, h and photo, which are locals of this test, so it has to
    // be removed before they go out of scope.
    UiBatch::Get().SetSubmitter([&](UiBatch& b) {
        b.AddRect({0, 0, w / 2, h}, Color(1, 1, 0), nullptr, {0, 0}, {1, 1}, nullptr, 0, UiTarget::OfCamera(photo));
    });
    // Something queued for this frame's overlay must survive the photo.
    UiBatch::Get().AddRect({0, 0, 4, 4}, Color(1, 0, 1));
    // Draws at once, outside the frame loop, and works although the camera is disabled.
    ASSERT_TRUE(photo->Render());
    ASSERT_TRUE(target->ReadPixels());
    // Also keeps the canvas out of the Step below, which should draw just the rectangle queued
    // earlier.
    UiBatch::Get().SetSubmitter(nullptr);
    // The canvas fills columns 0 to 15 of the photo and lies over the box; column 20 shows the box
    // alone, and the corner shows the photo camera's background.
    EXPECT_THAT(target->texture()->GetPixel(8, 16), IsNear(Color(1, 1, 0), 0.02f));
    EXPECT_THAT(target->texture()->GetPixel(20, 16), IsNear(Color(0, 1, 0), 0.02f));
    EXPECT_THAT(target->texture()->GetPixel(30, 30), IsNear(Color(0, 0, 1), 0.02f));
    Step();
    EXPECT_THAT(At(1, 1), IsNear(Color(1, 0, 1), 0.02f));
    EXPECT_THAT(Centre(), IsNear(Color(0, 1, 0), 0.02f)) << "the screen camera draws as before";
}

TEST_P(Pixels, LaterCamerasThatClearOnlyDepthDrawOverEarlierOnes) {
    Box({0, 0, 5}, Color(1, 0, 0));
    GameObject* o = Create("Overlay Camera");
    Camera* overlay = o->AddComponent<Camera>();
    // The camera with the greater depth draws later, over what the first one left.
    overlay->depth = 1;
    // Clearing depth but not colour keeps the red picture while forgetting how near it was, so the
    // blue box at z = 20 is not hidden by the red one at z = 5.
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->cullingMask = LayerMask::Of(5);
    GameObject* front = Box({0, 0, 20}, Color(0, 0, 1), "Unlit", Vec3(0.5f));
    front->SetLayer(5);
    camera->cullingMask = LayerMask::Of(0);
    Step();
    // Far behind the red box in the world, but drawn by the later camera on top of it.
    EXPECT_THAT(Centre(), IsNear(Color(0, 0, 1), 0.02f));
    // The overlay's view is now squeezed into columns 45 to 89. Its small box sits in the middle
    // of them, away from the screen's centre.
    overlay->rect = {0.5f, 0, 0.5f, 1};
    Step();
    EXPECT_THAT(Centre(), IsNear(Color(1, 0, 0), 0.02f)) << "the overlay camera now draws only its right half, off centre";
}

TEST_P(Pixels, ShadersByNameGreyEmitAndSample) {
    struct Case {
        const char* what;
        const char* shader;
        Color color;
        Color emission;
        Color expected;
    };
    RenderSettings::state.sunDirection = Vec3(0, 0, 1);
    RenderSettings::state.ambientLight = Color(0, 0, 0);
    // A dim sun tells lit shaders (0.6 of the colour) from unlit ones (all of it); the highlight and the rim
    // light, which would add to both, have their own test.
    RenderSettings::state.sunColor = Color(0.6f, 0.6f, 0.6f);
    RenderSettings::state.sunHighlight = 0;
    RenderSettings::state.rimLight = Color::Clear();
    // Lit rows are scaled by the sun: red's grey weight 0.299 * 0.6 = 0.179. Unlit rows keep the
    // full value, such as green's weight 0.587. Emission is added without any light, so it shows
    // on a black surface.
    const Case cases[] = {
        {"greyscale of red", "Greyscale", Color(1, 0, 0), Color::Clear(), Color(0.179f, 0.179f, 0.179f)},
        {"emission lights a black surface", "Standard", Color(0, 0, 0), Color(0, 0.5f, 0), Color(0, 0.5f, 0)},
        {"unknown shaders draw as standard", "NoSuchShader", Color(0, 0, 1), Color::Clear(), Color(0, 0, 0.6f)},
        {"the unlit skin shader ignores the light", "Mobile/Unlit (Supports Lightmap)", Color(0.5f, 0.2f, 0.1f), Color::Clear(),
         Color(0.5f, 0.2f, 0.1f)},
        {"the locked look is the unlit colour in grey", "Unlit/GreyScale", Color(0, 1, 0), Color::Clear(),
         Color(0.587f, 0.587f, 0.587f)},
    };
    GameObject* box = Box({0, 0, 5}, Color::White());
    auto* renderer = box->GetComponent<MeshRenderer>();
    for (const Case& c : cases) {
        // Every case reuses the renderer's one material, so shader, colour and emission must all
        // be set each time, or the previous case's values would carry over.
        Material* m = renderer->material();
        m->SetShader(c.shader);
        m->SetColor(c.color);
        m->SetColor("_EmissionColor", c.emission);
        Step();
        EXPECT_THAT(Centre(), IsNear(c.expected, 0.02f)) << c.what;
    }
}

TEST_P(Pixels, TheRimLightOutlinesLitAndBakedModelsButNotUnlitOnesAndTheSunAddsAHighlight) {
    struct Case {
        const char* shader;
        bool rimmed;
    };
    RenderSettings::state.sunDirection = Vec3(0, 0, 1);
    RenderSettings::state.ambientLight = Color(0, 0, 0);
    RenderSettings::state.sunColor = Color(0.5f, 0.5f, 0.5f);
    RenderSettings::state.sunHighlight = 0;
    // A blue rim on a red ball: any blue is the rim's.
    RenderSettings::state.rimLight = Color(0, 0, 1, 1);
    const Case cases[] = {{"Standard", true}, {"Mobile/Unlit (Supports Lightmap)", true}, {"Unlit", false}};
    GameObject* ball = Create("Ball");
    ball->transform().SetPosition({0, 0, 4});
    auto* renderer = ball->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Sphere(1.0f, 48, 32)), Material::Create("Unlit"));
    // The line of sight through this point passes about 0.91 from the centre of the unit ball. It
    // therefore meets the surface at a steep slant just inside the outline, where a rim light
    // shows.
    const Vec3 edge = camera->WorldToScreenPoint({0.93f, 0, 4});
    for (const Case& c : cases) {
        renderer->material()->SetShader(c.shader);
        renderer->material()->SetColor(Color(1, 0, 0));
        Step();
        EXPECT_LT(Centre().b, 0.05f) << c.shader << ": the face towards the camera has no rim";
        const Color rim = At(static_cast<int>(edge.x), static_cast<int>(edge.y));
        // Red proves that the pixel is on the ball; on the black background the check for no blue
        // would pass without showing anything.
        EXPECT_GT(rim.r, 0.1f) << c.shader << ": the edge is still the ball";
        if (c.rimmed)
            EXPECT_GT(rim.b, 0.1f) << c.shader;
        else
            EXPECT_LT(rim.b, 0.02f) << c.shader;
    }
    // With the sun behind the camera its highlight sits where the ball faces it, in the sun's colour.
    renderer->material()->SetShader("Standard");
    // On a black surface the diffuse part is zero, so the centre shows the highlight alone: 0.6 *
    // 0.5 = 0.3.
    renderer->material()->SetColor(Color(0, 0, 0));
    RenderSettings::state.sunHighlight = 0.6f;
    Step();
    EXPECT_THAT(Centre(), IsNear(Color(0.3f, 0.3f, 0.3f), 0.03f));
}

TEST_P(Pixels, MainTextureOffsetShiftsWhatIsSampled) {
    auto tex = Texture::Create(2, 1);
    tex->SetPixel(0, 0, Color(1, 0, 0));
    tex->SetPixel(1, 0, Color(0, 0, 1));
    // Point filtering keeps the two texels from blending, and repeat lets a shifted coordinate run
    // past the right edge and come in again at the left.
    tex->SetFilter(FilterMode::Point);
    tex->SetWrap(WrapMode::Repeat);
    GameObject* card = Create("Card");
    auto m = Material::Create("Unlit");
    m->SetMainTexture(tex);
    card->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Quad({1, 1})), m);
    card->transform().SetPosition({0, 0, 1});
    // Sample a quarter in from the left of the card: red, then blue once shifted by half.
    const int x = static_cast<int>(camera->WorldToScreenPoint({-0.25f, 0, 1}).x);
    Step();
    EXPECT_THAT(At(x, H / 2), IsNear(Color(1, 0, 0), 0.02f));
    // The sampled spot moves from 0.25 to 0.75 across the texture, from the left texel into the
    // right one.
    m->SetMainTextureOffset({0.5f, 0});
    Step();
    EXPECT_THAT(At(x, H / 2), IsNear(Color(0, 0, 1), 0.02f));
    // Texture edits after the first upload reach the GPU.
    tex->SetPixel(1, 0, Color(0, 1, 0));
    Step();
    EXPECT_THAT(At(x, H / 2), IsNear(Color(0, 1, 0), 0.02f));
}

TEST_P(Pixels, SpritesAreTintedAndBlendedOverTheScene) {
    Box({0, 0, 6}, Color(1, 0, 0));
    auto tex = Texture::Create(4, 4);
    tex->Fill(Color(1, 1, 1, 1));
    GameObject* o = Create("Sprite");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->SetSprite(tex, 4.0f);
    // Half-transparent blue over red mixes to 0.5 of each, the purple expected below.
    sprite->SetColor(Color(0, 0, 1, 0.5f));
    // In front of the box at z = 6, so the sprite blends over it.
    o->transform().SetPosition({0, 0, 3});
    Step();
    EXPECT_THAT(Centre(), IsNear(Color(0.5f, 0, 0.5f), 0.03f));
}

TEST_P(Pixels, TheTwoDimensionalPassDrawsClippedQuadsInOrderOverEverything) {
    Box({0, 0, 5}, Color(1, 0, 0));
    const float w = static_cast<float>(W), h = static_cast<float>(H);
    const Rect clip{0, 0, w / 2, h};
    UiBatch& ui = UiBatch::Get();
    // Submitted out of order: the green one must end on top.
    ui.SetSubmitter([&](UiBatch& b) {
        // Order 2 beats the blue rectangle's order 1 although this one is added first. The clip
        // limits it to the left half, so blue stays visible on the right.
        b.AddRect({0, 0, w, h}, Color(0, 1, 0), nullptr, {0, 0}, {1, 1}, &clip, 2);
        b.AddRect({0, 0, w, h}, Color(0, 0, 1), nullptr, {0, 0}, {1, 1}, nullptr, 1);
    });
    Step();
    // Has to come before the second Step: the batch is refilled by the submitter, so with it in
    // place the rectangles would return. The callback also refers to locals of this test.
    ui.SetSubmitter(nullptr);
    EXPECT_THAT(At(W / 4, H / 2), IsNear(Color(0, 1, 0), 0.02f));
    EXPECT_THAT(At(3 * W / 4, H / 2), IsNear(Color(0, 0, 1), 0.02f));
    Step();
    EXPECT_THAT(Centre(), IsNear(Color(1, 0, 0), 0.02f)) << "the batch is emptied after each frame";
}

TEST_P(Pixels, AlphaTexturesInTheTwoDimensionalPassTintByTheirAlpha) {
    auto glyphs = Texture::Create(2, 1, TextureFormat::Alpha8);
    // The left texel is fully covered and the right one empty, so the tint colour appears on the
    // left while the black background stays on the right.
    const uint8_t coverage[2] = {255, 0};
    glyphs->UpdateRect(0, 0, 2, 1, coverage);
    glyphs->SetFilter(FilterMode::Point);
    // Queued directly, without a submitter, and drawn by the next Step. The batch gets a plain
    // pointer, so glyphs has to stay alive until then.
    UiBatch::Get().AddRect({0, 0, static_cast<float>(W), static_cast<float>(H)}, Color(1, 1, 0), glyphs.get());
    Step();
    EXPECT_THAT(At(W / 4, H / 2), IsNear(Color(1, 1, 0), 0.02f));
    EXPECT_THAT(At(3 * W / 4, H / 2), IsNear(Color::Black(), 0.02f));
}

TEST_P(Pixels, ScreenshotsAreWrittenAsPngOfTheLastFrame) {
    camera->backgroundColor = Color(0, 1, 0);
    Box({0, 0, 5}, Color(1, 0, 0));
    Step();
    const std::string path = dataDir() + "/shot.png";
    ASSERT_TRUE(render->SaveScreenshot(path));
    auto png = Texture::Load(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), W);
    EXPECT_EQ(png->height(), H);
    EXPECT_THAT(png->GetPixel(W / 2, H / 2), IsNear(Color(1, 0, 0), 0.02f));
    // Row H - 2 is near the top, as the loaded picture counts rows from the bottom like the screen
    // does.
    EXPECT_THAT(png->GetPixel(1, H - 2), IsNear(Color(0, 1, 0), 0.02f));
    auto shot = render->CaptureScreenshot();
    ASSERT_TRUE(shot);
    EXPECT_FALSE(shot->EncodeJpg().empty());
}

TEST_P(Pixels, AGlitchCameraDisturbsWhatWasDrawnInItsViewportOnly) {
    // Red on the left, blue on the right: sideways jumps and colour splits show at the border.
    Box({-1, 0, 3}, Color(1, 0, 0), "Unlit", Vec3(2, 10, 0.1f));
    Box({1, 0, 3}, Color(0, 0, 1), "Unlit", Vec3(2, 10, 0.1f));
    Step();
    std::vector<uint8_t> clean, frame;
    int w = 0, h = 0;
    // The undisturbed frame is the reference for every comparison below.
    ASSERT_TRUE(render->ReadScreenPixels(clean, w, h));
    GameObject* o = Create("Glitch Camera");
    Camera* glitch = o->AddComponent<Camera>();
    glitch->depth = 100;
    // Together with clearing nothing, an empty mask makes this camera add no picture of its own;
    // it just applies its effect to what the earlier camera drew.
    glitch->cullingMask = LayerMask::NOTHING;
    glitch->clearFlags = CameraClearFlags::Nothing;
    glitch->imageEffect = "Glitch";
    glitch->SetEffectFloat("_Intensity", 0.0f);
    Step();
    ASSERT_TRUE(render->ReadScreenPixels(frame, w, h));
    // Compared byte for byte, which also shows that running the effect pass does not shift or
    // round the picture.
    EXPECT_EQ(frame, clean) << "at intensity 0 the picture passes unchanged";

    glitch->SetEffectFloat("_Intensity", 1.0f);
    glitch->rect = {0, 0.5f, 1, 0.5f};  // the top half only
    size_t changedTop = 0, changedBottom = 0;
    // Changes are added up over twenty frames, so a single frame that happens to look undisturbed
    // does not fail the test.
    for (int i = 0; i < 20; ++i) {
        Step();
        ASSERT_TRUE(render->ReadScreenPixels(frame, w, h));
        for (size_t p = 0; p < frame.size(); p += 4) {
            // Pixels take four bytes. Red and blue are compared because the two boxes use just
            // those channels.
            const bool differs = frame[p] != clean[p] || frame[p + 2] != clean[p + 2];
            if (!differs) continue;
            // Turns the byte position into a row, counted from the bottom: byte 28800 is pixel
            // 7200, and 7200 / 90 is row 80, the first of the top half.
            if (p / 4 / static_cast<size_t>(w) >= static_cast<size_t>(h / 2))
                ++changedTop;
            else
                ++changedBottom;
        }
    }
    EXPECT_GT(changedTop, 0u);
    // Exactly zero: the effect must not touch a single pixel outside the camera's rectangle.
    EXPECT_EQ(changedBottom, 0u);
}

TEST_P(Pixels, ABlobShadowDarkensTheSurfaceUnderItsMiddleAndFadesToNothingBeforeItsEdges) {
    // A white floor seen from above, a shadow 2 across lying on it.
    camera->transform().SetPosition({0, 5, 0});
    // A pitch of 90 degrees points the camera straight down at the floor.
    camera->transform().SetEulerAngles({90, 0, 0});
    GameObject* floor = Box({0, -0.05f, 0}, Color::White(), "Unlit", Vec3(6, 0.1f, 6));
    // The floor is 0.1 thick and centred at y = -0.05, so the offset of 0.05 puts the shadow on
    // its upper face. A size of 2 reaches 1 unit to each side.
    BlobShadows::AddUnder(*floor, Vec3(0, 0.05f, 0), Vec2(2.0f));
    Step();
    EXPECT_LT(Centre().r, 0.6f) << "the middle of the shadow";
    // Inside the shadow's square, past its round rim, the floor shows untouched.
    for (const Vec3 corner : {Vec3(0.9f, 0, 0.9f), Vec3(-0.9f, 0, 0.9f), Vec3(0.9f, 0, -0.9f), Vec3(-0.9f, 0, -0.9f)}) {
        // The point (0.9, 0.9) is inside the square but about 1.27 from its middle, past a round
        // shadow of radius 1.
        const Vec3 p = camera->WorldToScreenPoint(corner);
        EXPECT_THAT(At(int(p.x), int(p.y)), IsNear(Color::White(), 0.01f)) << corner.x << ", " << corner.z;
    }
}

TEST_P(Pixels, ManyBoxesSharingMeshAndMaterialDrawInOneCall) {
    auto mesh = Mesh::Create(Meshes::Box(Vec3(0.1f)));
    auto material = Material::Create("Standard", Color(1, 1, 1));
    for (int i = 0; i < 200; ++i) {
        GameObject* o = Create("Box");
        // Twenty columns by ten rows, 0.2 apart; with boxes 0.1 wide they do not overlap.
        o->transform().SetPosition({(i % 20 - 10) * 0.2f, (i / 20 - 5) * 0.2f, 6});
        // All objects point at the same mesh and material, which is what lets them be drawn as
        // instances of one call. Calling material() on one of them would give it a copy of its own
        // and break the sharing.
        o->AddComponent<MeshRenderer>(mesh, material);
    }
    Step();
    EXPECT_EQ(render->stats().drawCalls, 1);
    EXPECT_EQ(render->stats().instances, 200);
}

// Runs every test with false and then true. The names follow the meaning SetUp gives the
// parameter, where true asks for OpenGL ES.
INSTANTIATE_TEST_SUITE_P(Contexts, Pixels, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& context) { return context.param ? "GlesThree" : "DesktopCore"; });

}  // namespace
}  // namespace zk
