/*
 * Checks how a camera maps between world, viewport and screen space, and how cameras are ranked. A
 * fixture gives the tests a camera with a moved and turned pose, and each one projects points
 * placed relative to that pose, so expected values stay simple. Viewport coordinates run from 0 to
 * 1 and screen coordinates count pixels on a 540 by 960 screen; in both, z carries the depth in
 * front of the camera. The last test covers the camera list and the choice of main camera.
 */
#include "platform/render/Camera.h"
#include "tests/support/EngineTest.h"

namespace zk {
namespace {

class CameraMath : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base fixture is set up before anything is created. With the camera off the origin
        // and turned about two axes, mixing up world and camera axes changes the results instead
        // of cancelling out.
        GameObject* o = Create("Camera");
        camera = o->AddComponent<Camera>();
        o->transform().SetPosition({1, 2, -3});
        o->transform().SetEulerAngles({20, 35, 0});
    }
    Camera* camera = nullptr;
};

TEST_F(CameraMath, PointsAheadLandAtTheScreenCentreAtTheirDistance) {
    const Vec3 ahead = camera->transform().position() + camera->transform().forward() * 7.0f;
    const Vec3 screen = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(screen.x, 270.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 480.0f, 1e-2f);
    EXPECT_NEAR(screen.z, 7.0f, 1e-4f);
}

TEST_F(CameraMath, RightAndUpOfTheCameraAreRightAndUpOnScreen) {
    const Transform& t = camera->transform();
    const Vec3 ahead = t.position() + t.forward() * 5.0f;
    EXPECT_GT(camera->WorldToScreenPoint(ahead + t.right()).x, 270.0f);
    EXPECT_GT(camera->WorldToScreenPoint(ahead + t.up()).y, 480.0f);
}

TEST_F(CameraMath, ViewportAndWorldPointsRoundTrip) {
    // The points cover the centre, two opposite corners and depths from 0.5 to 100. The depth
    // tolerance grows with z, because rounding error grows with distance: 0.1 at depth 100, 0.0005
    // at depth 0.5.
    const Vec3 viewportPoints[] = {{0.5f, 0.5f, 4}, {0, 0, 1}, {1, 1, 20}, {0.25f, 0.8f, 0.5f}, {0.9f, 0.1f, 100}};
    for (const Vec3& v : viewportPoints) {
        const Vec3 world = camera->ViewportToWorldPoint(v);
        const Vec3 back = camera->WorldToViewportPoint(world);
        EXPECT_NEAR(back.x, v.x, 1e-3f);
        EXPECT_NEAR(back.y, v.y, 1e-3f);
        EXPECT_NEAR(back.z, v.z, 1e-3f * v.z);
    }
}

TEST_F(CameraMath, ScreenRaysStartAtTheNearPlaneAndPassThroughTheirPixel) {
    const Vec2 pixels[] = {{270, 480}, {0, 0}, {540, 960}, {100, 700}};
    for (const Vec2& px : pixels) {
        const Ray ray = camera->ScreenPointToRay(px);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
        // Any point along the ray must project back to the pixel it came from; 30 units is far
        // enough to expose a wrong direction. The origin's depth equals the near plane for corner
        // pixels too, so origins lie on a plane and not on a sphere around the camera.
        const Vec3 far = camera->WorldToScreenPoint(ray.GetPoint(30.0f));
        EXPECT_NEAR(far.x, px.x, 0.05f);
        EXPECT_NEAR(far.y, px.y, 0.05f);
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClipPlane, 1e-3f);
    }
    EXPECT_NEAR(glm::dot(camera->ScreenPointToRay({270, 480}).direction, camera->transform().forward()), 1.0f, 1e-5f);
}

TEST_F(CameraMath, ScreenPointsOfAViewportCameraCountFromTheScreenCorner) {
    // A camera drawing into the top-right quarter of the screen.
    camera->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    const Vec3 ahead = camera->transform().position() + camera->transform().forward() * 3.0f;
    const Vec3 screen = camera->WorldToScreenPoint(ahead);
    // The rect starts at half the screen and its own centre is a quarter further on: 0.75 * 540 =
    // 405 and 0.75 * 960 = 720.
    EXPECT_NEAR(screen.x, 405.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 720.0f, 1e-2f);
    const Ray ray = camera->ScreenPointToRay({405, 720});
    EXPECT_NEAR(glm::dot(ray.direction, camera->transform().forward()), 1.0f, 1e-5f);
    const Vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, ahead), 0.0f, 1e-3f);
}

TEST_F(CameraMath, WiderFieldOfViewBringsPointsTowardsTheCentre) {
    const Vec3 p = camera->transform().position() + camera->transform().forward() * 10.0f + camera->transform().up() * 2.0f;
    camera->fieldOfView = 30;
    const float narrow = camera->WorldToScreenPoint(p).y;
    camera->fieldOfView = 90;
    const float wide = camera->WorldToScreenPoint(p).y;
    EXPECT_GT(narrow, wide);
    EXPECT_GT(wide, 480.0f);
}

TEST_F(CameraMath, ViewportRectAndTargetTextureSetThePixelSize) {
    // Pixel size is the rect's share of the screen: 0.5 * 540 = 270 and 0.25 * 960 = 240. With a
    // target texture set, its 64 by 32 size replaces the screen's.
    camera->rect = {0, 0, 0.5f, 0.25f};
    EXPECT_EQ(camera->pixelWidth(), 270);
    EXPECT_EQ(camera->pixelHeight(), 240);
    camera->rect = {0, 0, 1, 1};
    camera->targetTexture = RenderTexture::Create(64, 32);
    EXPECT_EQ(camera->pixelWidth(), 64);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
}

TEST_F(CameraMath, OrthographicCamerasKeepSizeWithDistance) {
    camera->orthographic = true;
    camera->orthographicSize = 5;
    const Transform& t = camera->transform();
    const float nearY = camera->WorldToViewportPoint(t.position() + t.forward() * 2.0f + t.up() * 2.5f).y;
    const float farY = camera->WorldToViewportPoint(t.position() + t.forward() * 40.0f + t.up() * 2.5f).y;
    // The orthographic size is half the visible height, so 2.5 units up out of 10 gives 0.5 + 2.5
    // / 10 = 0.75 at either depth.
    EXPECT_NEAR(nearY, 0.75f, 1e-4f);
    EXPECT_NEAR(farY, 0.75f, 1e-4f);
}

TEST_F(CameraMath, MainIsTheTaggedCameraElseTheFirstAndCamerasSortByDepth) {
    GameObject* other = Create("Other");
    Camera* late = other->AddComponent<Camera>();
    // A lower depth sorts first, so the camera created later leads the list. It is also the main
    // camera until another one carries the tag, and again once the tagged one is disabled.
    late->depth = -1;
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras().front(), late);
    EXPECT_EQ(Camera::main(), late);
    camera->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), late);
}

}  // namespace
}  // namespace zk
