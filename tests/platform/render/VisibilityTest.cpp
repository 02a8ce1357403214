/*
 * Checks when objects are told that they came into or left a camera's view, with a headless
 * renderer that draws nothing but still works out visibility. A test places boxes, runs frames
 * with Step, then changes a position, a rotation, a layer mask or a camera and runs more. Each box
 * carries a probe that writes its callbacks into a journal. Most tests compare the whole journal,
 * so a repeated or misplaced callback fails as well as a lacking one.
 */
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace zk {
namespace {

/// Records the visibility callbacks its object receives.
class VisibilityProbe : public Component {
public:
    void OnBecameVisible() override { journal.push_back("visible"); }
    void OnBecameInvisible() override { journal.push_back("invisible"); }
    std::vector<std::string> journal;
};

class Visibility : public testing::EngineTest {
protected:
    // The camera is left where it was created and looks along positive z, so a box at z 5 is in
    // view and one at z 60 lies past the far plane at 50.
    void SetUp() override {
        EngineTest::SetUp();
        render = engine().AddSystem(std::make_unique<RenderSystem>(RenderOptions{.headless = true}));
        cameraObject = Create("Camera");
        camera = cameraObject->AddComponent<Camera>();
        camera->farClipPlane = 50.0f;
    }
    /// A unit box with a probe at `pos`.
    VisibilityProbe* Box(const Vec3& pos, int layer = 0) {
        GameObject* o = Create("Box");
        o->SetLayer(layer);
        o->transform().SetPosition(pos);
        // Renderer and probe sit on the same object, which lets tests reach the renderer through
        // the probe's GetComponent.
        o->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Box()), Material::Create());
        return o->AddComponent<VisibilityProbe>();
    }
    using Journal = std::vector<std::string>;
    RenderSystem* render = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

TEST_F(Visibility, HeadlessRendererDrawsNothingButStillAnswers) {
    EXPECT_FALSE(render->drawing());
    EXPECT_EQ(render->rendererName(), "null");
    VisibilityProbe* probe = Box({0, 0, 5});
    Step();
    EXPECT_EQ(probe->journal, Journal{"visible"});
    EXPECT_TRUE(probe->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(Visibility, WithoutAGpuPixelsCannotBeReadAndSayWhy) {
    camera->targetTexture = RenderTexture::Create(8, 8);
    Step();
    // Capturing starts after the Step, so only the three failing calls below are counted, and
    // together they must log two lines.
    LogCapture log;
    EXPECT_FALSE(camera->targetTexture->ReadPixels());
    EXPECT_FALSE(render->SaveScreenshot(dataDir() + "/none.png"));
    EXPECT_EQ(render->CaptureScreenshot(), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(Visibility, ObjectsOutsideTheViewAreNeverReported) {
    struct Case {
        const char* what;
        Vec3 pos;
    };
    const Case cases[] = {
        {"behind", {0, 0, -5}}, {"beyond far plane", {0, 0, 60}}, {"far left", {-40, 0, 5}}, {"far above", {0, 40, 5}}};
    std::vector<VisibilityProbe*> probes;
    for (const Case& c : cases) probes.push_back(Box(c.pos));
    // Three frames also catch a report that comes late.
    Step(3);
    for (size_t i = 0; i < probes.size(); ++i) EXPECT_TRUE(probes[i]->journal.empty()) << cases[i].what;
}

TEST_F(Visibility, SinkingOutOfTheViewReportsInvisibleOnce) {
    VisibilityProbe* probe = Box({0, 0, 10});
    Step();
    // 120 steps of 0.2 lower the box by 24 units at depth 10. It leaves the view long before the
    // end, so a callback repeated on later frames would show up in the journal.
    for (int frame = 0; frame < 120; ++frame) {
        Transform& t = probe->transform();
        t.SetPosition(t.position() - Vec3(0, 0.2f, 0));
        Step();
    }
    EXPECT_EQ(probe->journal, (Journal{"visible", "invisible"}));
    EXPECT_FALSE(probe->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(Visibility, StayingInAnyCameraKeepsTheObjectVisible) {
    VisibilityProbe* probe = Box({0, 0, 5});
    GameObject* second = Create("Second");
    second->AddComponent<Camera>();
    second->transform().SetPosition({100, 0, 0});
    // In this first frame only the first camera sees the box, as the second stands 100 units to
    // the side.
    Step();
    // Out of the first camera's view but in front of the second one.
    probe->transform().SetPosition({100, 0, 5});
    Step();
    EXPECT_EQ(probe->journal, Journal{"visible"});
    // The first camera is still on but far from the box, so losing the second one is what ends its
    // visibility.
    second->SetActive(false);
    Step();
    EXPECT_EQ(probe->journal, (Journal{"visible", "invisible"}));
}

TEST_F(Visibility, CullingMaskHidesLayersFromACamera) {
    VisibilityProbe* onNine = Box({0, 0, 5}, 9);
    VisibilityProbe* onZero = Box({0, 2, 5}, 0);
    // Both boxes are within the view, so the mask alone decides. Swapping it below flips both
    // results without moving anything.
    camera->cullingMask = LayerMask::EVERYTHING & ~LayerMask::Of(9);
    Step();
    EXPECT_TRUE(onNine->journal.empty());
    EXPECT_EQ(onZero->journal, Journal{"visible"});
    camera->cullingMask = LayerMask::Of(9);
    Step();
    EXPECT_EQ(onNine->journal, Journal{"visible"});
    EXPECT_EQ(onZero->journal, (Journal{"visible", "invisible"}));
}

TEST_F(Visibility, LosingEveryCameraMakesSeenObjectsInvisible) {
    VisibilityProbe* probe = Box({0, 0, 5});
    Step();
    // With no camera left to cull for, the frame must still tell objects that were seen before.
    camera->SetEnabled(false);
    Step();
    EXPECT_EQ(probe->journal, (Journal{"visible", "invisible"}));
}

TEST_F(Visibility, ARendererDisabledByAnotherObjectsCallbackIsNotReported) {
    VisibilityProbe* first = Box({0, 0, 5});
    VisibilityProbe* second = Box({0, 1, 5});
    // The first one's callback switches the second renderer off mid-walk.
    struct Disabler : public Component {
        // Must be set before the first Step, because the callback uses it without a null check.
        MeshRenderer* target = nullptr;
        void OnBecameVisible() override { target->SetEnabled(false); }
    };
    first->gameObject().AddComponent<Disabler>()->target = second->GetComponent<MeshRenderer>();
    Step();
    EXPECT_EQ(first->journal, Journal{"visible"});
    // Whichever ran first, the second must not be reported visible while disabled afterwards.
    EXPECT_FALSE(second->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(Visibility, VisibilityFollowsTheObjectsRotation) {
    // A long thin bar lying just above the view, stood upright so it reaches down into view.
    GameObject* o = Create("Bar");
    o->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Box({20, 0.1f, 0.1f})), Material::Create());
    auto* probe = o->AddComponent<VisibilityProbe>();
    o->transform().SetPosition({0, 6, 5});
    Step();
    EXPECT_TRUE(probe->journal.empty());
    // A quarter turn about z swings the long side from x to y. The centre stays at height 6, but
    // the lower end now reaches below height 0 and crosses the view. Bounds that ignored rotation
    // would leave the journal empty.
    o->transform().SetEulerAngles({0, 0, 90});
    Step();
    EXPECT_EQ(probe->journal, Journal{"visible"});
}

}  // namespace
}  // namespace zk
