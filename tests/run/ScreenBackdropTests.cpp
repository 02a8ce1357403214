/*
 * Plays one run and compares the scene before and after it: the circuit's texture offset and
 * emission must have moved on, while the wall must still have the child panels it was loaded with.
 * The panel count is taken before play and the starting offset just after it begins. Then a press
 * is held through two seconds of stepped time.
 */
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/run/ScreenSupport.h"

namespace zk {
namespace {

/// The climb's backdrop on the real scene "Main".
class RunBackdrop : public testing::ScreenTest {
protected:
    // Searches whichever scene is active at the call and gives null when there is none, so callers
    // assert the result before using it.
    static GameObject* InMain(std::string_view path) {
        Scene* main = Engine::current()->scenes().activeScene();
        return main ? main->Find(path) : nullptr;
    }
};

TEST_F(RunBackdrop, TheCircuitGlowsAndScrollsAsTheHeroClimbsAndTheFarWallNeedsNoNewPanel) {
    Boot(AdFill::Never, 0);
    GameObject* circuit = InMain("Lane/Circuit Glow");
    GameObject* wall = InMain("Backdrop Wall");
    ASSERT_NE(circuit, nullptr);
    ASSERT_NE(wall, nullptr);
    Material& glow = *circuit->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_NE(glow.mainTexture(), nullptr);
    // Counts direct children by their own active flag, each adding 0 or 1, so a wall with two
    // active panels among several gives 2.
    const auto shown = [&] {
        size_t n = 0;
        for (size_t i = 0; i < wall->transform().childCount(); ++i) n += wall->transform().GetChild(i)->gameObject().activeSelf();
        return n;
    };
    const size_t panels = wall->childCount();
    EXPECT_EQ(shown(), 2u) << "the wall covers the view above and below the start";
    EXPECT_GT(panels, shown()) << "panels further up are made with the scene";

    PlayFromMenu();
    // Read after play has begun, so any scrolling on the menu cannot count towards the required
    // 0.2.
    const float startOffset = glow.GetTextureOffset("_MainTex").y;
    Down(0, Vec2(player->ScreenXOfLaneX(0.0f), 300.0f));
    StepSeconds(2.0f);
    EXPECT_GT(player->transform().position().y, 5.0f) << "the hero climbed";
    EXPECT_GT(glow.GetTextureOffset("_MainTex").y, startOffset + 0.2f) << "the circuit scrolls with the camera";
    const Color emission = glow.GetColor("_EmissionColor");
    EXPECT_GT(emission.r + emission.g + emission.b, 0.1f) << "the glow has begun to swell";
    EXPECT_EQ(wall->childCount(), panels) << "no panel is built during the climb";
}

}  // namespace
}  // namespace zk
