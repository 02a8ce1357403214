#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "run/BlockRegistry.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Offscreen.h"

#include <string>

namespace zk {
namespace {

constexpr int W = 540;
constexpr int H = 960;

/// Every kind's model seen from the run camera's distance on a phone-sized frame, with real GL.
class BlockModelTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSettings::Reset();
        render = testing::AddOffscreenRenderer(engine(), W, H);
        ASSERT_TRUE(render->drawing()) << testing::NEEDS_OFFSCREEN_GL;
        GameObject* eye = Create("Camera");
        eye->transform().SetPosition(Vec3(0, 0, -9.5f));
        camera = eye->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
        Create("Sun")->AddComponent<Light>();
    }
    void TearDown() override {
        RenderSettings::Reset();
        EngineTest::TearDown();
    }
    /// Pixels of the frame that are not background.
    int CoveredPixels() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render->ReadScreenPixels(rgba, w, h));
        int covered = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) covered += (rgba[i] | rgba[i + 1] | rgba[i + 2]) > 12 ? 1 : 0;
        return covered;
    }
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

TEST_F(BlockModelTest, EveryKindDrawsLargeEnoughToReadOnAPhone) {
    for (int category = 0; category < BLOCK_CATEGORY_COUNT; ++category) {
        const BlockKind* kind = BlockRegistry::ForCategory(category);
        if (!kind || category == 15) continue;
        SCOPED_TRACE(kind->name);
        GameObject* block = Instantiate(kind->prefab, kind->name);
        // Several frames, so that timed parts (a gate's current, a portal's arrows) have shown.
        Step(3);
        const int covered = CoveredPixels();
        // A coin, the smallest model, still spans about 30 × 30 pixels of a 540 × 960 screen.
        EXPECT_GT(covered, 700) << "hardly visible";
        EXPECT_LT(covered, W * H / 2) << "fills the screen";
        GameObject::Destroy(block);
        Step();
    }
}

}  // namespace
}  // namespace zk
