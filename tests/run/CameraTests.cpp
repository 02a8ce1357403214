/*
 * Runs the camera rig against a small "Main" scene holding a hero, a rig and a camera object under
 * the rig. The height tests move the hero by hand and call the follow step directly, so the rig's
 * height depends only on the path taken. The pose tests step the engine instead, because switches
 * and timed moves need frames to finish.
 */
#include "platform/core/SceneManager.h"
#include "run/CameraMovement.h"
#include "run/Player.h"
#include "tests/support/EngineTest.h"

namespace zk {
namespace {

class CameraTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The callback fills the fixture's pointers while the scene is being built, so they are
        // usable only after the load and the step below.
        SceneManager::RegisterScene("Main", [this](Scene& scene) {
            player = scene.CreateGameObject("Player")->AddComponent<Player>();
            GameObject* rig = scene.CreateGameObject("Camera Rig");
            main = rig->AddChild("Main Camera");
            camera = rig->AddComponent<CameraMovement>();
            camera->mainCamera = main;
            camera->gameCameras = {CameraPose{Vec3(0, 3, -9), Vec3(0), 60}};
        });
        engine().scenes().LoadScene("Main");
        Step();
    }
    void TearDown() override {
        // The registered builder captures this fixture and would outlive it, so an empty one
        // replaces it before the engine shuts down.
        SceneManager::RegisterScene("Main", [](Scene&) {});
        EngineTest::TearDown();
    }
    /// Moves the hero to `y` in steps of 0.1 and lets the rig follow each step.
    void MoveHeroTo(float y) {
        float at = player->transform().position().y;
        while (std::abs(at - y) > 1e-4f) {
            // The clamp shortens the last step, so the hero lands on y without overshooting.
            at += std::clamp(y - at, -0.1f, 0.1f);
            player->transform().SetPosition(Vec3(0, at, 0));
            camera->MoveWithCharacter();
        }
    }
    float RigY() const { return camera->transform().position().y; }

    Player* player = nullptr;
    GameObject* main = nullptr;
    CameraMovement* camera = nullptr;
};

TEST_F(CameraTest, RigRisesWithTheHeroAndFollowsItDownAtMostThreeUnits) {
    MoveHeroTo(10.0f);
    EXPECT_FLOAT_EQ(RigY(), 13.0f);
    MoveHeroTo(8.5f);
    EXPECT_FLOAT_EQ(RigY(), 11.5f) << "within the allowance the rig follows down";
    // The rig last rose to 13, which puts its floor near 10. With the hero moving 0.1 at a time,
    // one step may carry it past the limit, hence the lower bound of 9.9.
    MoveHeroTo(2.0f);
    EXPECT_LE(RigY(), 10.0f + 1e-4f);
    EXPECT_GE(RigY(), 9.9f - 1e-4f) << "the rig stops about three units below where it last rose";
    MoveHeroTo(8.0f);
    EXPECT_FLOAT_EQ(RigY(), 11.0f) << "rising again, the rig picks the hero up";
}

TEST_F(CameraTest, PortalSwitchWithOneRunningPoseKeepsItAndFreezesTheHeroMeanwhile) {
    player->startedMoving = true;
    camera->SwitchGameCamera();
    EXPECT_TRUE(player->stopMovement);
    StepSeconds(0.5f);
    EXPECT_FALSE(player->stopMovement);
    EXPECT_EQ(camera->currentCamIndex, 0);
}

TEST_F(CameraTest, PortalBeforeTheFirstTouchOrAfterDeathDoesNothing) {
    // Each pair fails one condition: alive but not yet moving, then moving but dead.
    for (auto [moving, dead] : {std::pair{false, false}, std::pair{true, true}}) {
        player->startedMoving = moving;
        player->gameOver = dead;
        camera->SwitchGameCamera();
        EXPECT_FALSE(player->stopMovement);
    }
}

TEST_F(CameraTest, SwitchNeverPicksTheCurrentPose) {
    camera->gameCameras = {CameraPose{Vec3(0, 3, -9), Vec3(0), 60}, CameraPose{Vec3(1, 3, -9), Vec3(0), 50},
                           CameraPose{Vec3(-1, 3, -9), Vec3(0), 55}};
    player->startedMoving = true;
    // Twenty rounds over three poses give a repeated pick plenty of chances to show.
    for (int i = 0; i < 20; ++i) {
        const int before = camera->currentCamIndex;
        camera->SwitchGameCamera();
        StepSeconds(0.4f);
        EXPECT_NE(camera->currentCamIndex, before);
    }
}

TEST_F(CameraTest, CameraToWithoutTimeMovesAtOnceAndWithTimeTweensThere) {
    const CameraPose pose{Vec3(1, 4, -10), Vec3(10, 0, 0), 45};
    player->transform().SetPosition(Vec3(0, 20, 0));
    // With the last argument true the pose counts from the hero's height: 20 + 4 = 24. The call
    // further down passes false, and its height of 2 is taken as it stands.
    camera->CameraTo(pose, 0.0f, true);
    EXPECT_NEAR(main->transform().position().y, 24.0f, 1e-4f);
    EXPECT_FLOAT_EQ(CameraMovement::FieldOfView(*main), 45.0f);

    StepSeconds(0.2f);
    const CameraPose other{Vec3(0, 2, -8), Vec3(0), 70};
    camera->CameraTo(other, 0.2f, false);
    Step();
    EXPECT_GT(main->transform().position().y, 2.0f);
    StepSeconds(0.3f);
    EXPECT_NEAR(main->transform().position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(CameraMovement::FieldOfView(*main), 70.0f, 1e-3f);
}

}  // namespace
}  // namespace zk
