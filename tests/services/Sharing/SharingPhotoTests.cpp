/*
 * Takes a real photo with an offscreen renderer and follows its colour into the finished postcard.
 * A red wall fills the view, so the middle of the photo and a point in the card's photo area must
 * both come out red. The renderer has to exist before the scene is stepped, and the capture must
 * finish before GeneratePostcard uses the picture.
 */
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "services/Postcard.h"
#include "services/Sharing.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Offscreen.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class SharingPhoto : public testing::EngineTest {};

TEST_F(SharingPhoto, ThePhotoCameraDrawsTheHerosSurroundingsIntoThePostcard) {
    RenderSystem* render = testing::AddOffscreenRenderer(engine(), 96, 160);
    ASSERT_TRUE(render->drawing()) << testing::NEEDS_OFFSCREEN_GL;
    auto* sharing = Create("Player")->AddComponent<Sharing>();
    // With a single placement the choice of camera cannot vary from run to run.
    sharing->zBackCameras = {{{0, 0, -3}, {0, 0, 0}}};
    GameObject* wall = Create("Wall");
    wall->transform().SetPosition(Vec3(0, 0, 2));
    // An unlit material keeps the red independent of any lights in the scene.
    wall->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Box({8, 8, 0.5f})), Material::Create("Unlit", Color(1, 0, 0)));
    Step();
    sharing->CaptureScreenshot();
    Step(3);
    ASSERT_TRUE(sharing->screenshotPicture);
    const Color centre = sharing->screenshotPicture->GetPixel(Sharing::PHOTO_SIZE / 2, Sharing::PHOTO_SIZE / 2);
    EXPECT_GT(centre.r, 0.8f);
    EXPECT_LT(centre.g, 0.2f);
    sharing->GeneratePostcard();
    StepSeconds(1.0f);
    ASSERT_TRUE(sharing->stored_screenShot);
    const Color inCard = sharing->stored_screenShot->GetPixel(PostcardComposer::WIDTH / 2, PostcardComposer::HEIGHT - 200);
    EXPECT_GT(inCard.r, 0.8f);
    EXPECT_LT(inCard.b, 0.2f);
}

}  // namespace
}  // namespace zk
