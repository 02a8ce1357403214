/*
 * Installs the platform systems without a window and checks what the renderer does in two headless
 * setups. With a screenshot path the renderer really draws and saves a picture at shutdown;
 * without one it draws nothing but still works out which objects are visible. Both tests install
 * the systems first, then build the same small scene and step the engine.
 */
#include "platform/Systems.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineTest.h"

#include <cstdlib>
#include <filesystem>

namespace zk {
namespace {

class RenderInstall : public testing::EngineTest {
protected:
    void SetUp() override {
        // These are set before the engine starts and the systems are installed, since libraries
        // read such variables while initialising. They apply to the whole process and stay set
        // after the test.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        EngineTest::SetUp();
    }
    void BuildRedBox() {
        Create("Camera")->AddComponent<Camera>()->backgroundColor = Color(0, 0, 1);
        GameObject* box = Create("Box");
        // The box sits 4 units in front of a camera left at its default pose, so it covers the
        // middle of the picture and leaves the blue background in the corners.
        box->transform().SetPosition({0, 0, 4});
        box->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Box()), Material::Create("Unlit", Color(1, 0, 0)));
    }
};

TEST_F(RenderInstall, AHeadlessRunWithAScreenshotDrawsOffscreenAndWritesThePictureAtShutdown) {
    const std::string path = dataDir() + "/last.png";
    PlatformOptions options;
    options.headless = true;
    options.screenshotPath = path;
    ASSERT_TRUE(InstallPlatformSystems(engine(), options));
    ASSERT_TRUE(RenderSystem::current()->drawing());
    BuildRedBox();
    Step(3);
    EXPECT_FALSE(std::filesystem::exists(path)) << "written at exit, from the last frame";
    // Shutdown is what writes the file, so the picture can be loaded only after this call.
    engine().Shutdown();
    auto png = Texture::Load(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 540);
    EXPECT_EQ(png->height(), 960);
    const Color centre = png->GetPixel(270, 480), corner = png->GetPixel(5, 5);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.b, 0.1f);
    EXPECT_GT(corner.b, 0.9f);
}

TEST_F(RenderInstall, APlainHeadlessRunUsesTheNullRendererAndStillComputesVisibility) {
    PlatformOptions options;
    options.headless = true;
    ASSERT_TRUE(InstallPlatformSystems(engine(), options));
    RenderSystem* render = RenderSystem::current();
    ASSERT_NE(render, nullptr);
    EXPECT_FALSE(render->drawing());
    BuildRedBox();
    Step();
    // The count comes from culling, which runs even though no drawing takes place.
    EXPECT_EQ(render->stats().visibleRenderers, 1);
}

}  // namespace
}  // namespace zk
