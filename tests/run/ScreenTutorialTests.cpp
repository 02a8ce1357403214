/*
 * Checks which control the tutorial's hand points at for a saved tutorial step, and what makes it
 * hide. Two tests go through BootAt, which puts the step into the save data before the scene
 * loads, so the menu comes up already in that step. The last one takes the fixture's Boot instead,
 * plays a run to its death and follows the hand to the game-over screen.
 */
#include "economy/LevelManager.h"
#include "platform/core/Tween.h"
#include "run/GameOverScreen.h"
#include "services/AdSettings.h"
#include "shell/TutorialPointer.h"
#include "tests/run/ScreenSupport.h"

namespace zk {
namespace {

/// Where the menu and the game-over screen point the tutorial's hand at each step after the guided run.
class ScreenTutorial : public testing::ScreenTest {
protected:
    // Replaces Boot where the step matters while the menu is being built. The SaveManager is
    // created by hand ahead of LoadScene for that reason, and the 1.2 seconds give the hand time
    // to settle before a test compares positions.
    void BootAt(TutorialStep step) {
        Device::ForceBatteryLevel(1.0f);
        AdSettings::Current().fill = AdFill::Never;
        ASSERT_TRUE(InstallPlatformSystems(engine(), HeadlessOptions()));
        RegisterRunScenes();
        Create("SaveManager")->AddComponent<SaveManager>();
        SaveManager::instance->saveData->tutorialStep = step;
        engine().scenes().LoadScene("Main");
        StepSeconds(1.2f);
        ASSERT_NE(StartScreen::instance, nullptr);
    }
    static Vec3 Centre(GameObject& object) {
        const auto corners = RectOf(object).GetWorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
};

TEST_F(ScreenTutorial, TheMenuPointsAtTheControlOfEachStep) {
    struct Case {
        TutorialStep step;
        const char* target;  // null: the hand stays hidden
    };
    const Case cases[] = {
        {TutorialStep::Game, "Touch To Start Text"},
        {TutorialStep::Pinball, "Pinball Tab"},
        {TutorialStep::CharacterSelectStart, "Customize Tab"},
        {TutorialStep::Complete, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TutorialStepName(c.step));
        // The framework has already run SetUp once, so each case first closes the engine that is
        // open and then starts a fresh one.
        TearDown();
        SetUp();
        BootAt(c.step);
        TutorialPointer* pointer = TutorialPointer::instance;
        if (!c.target) {
            EXPECT_TRUE(!pointer || !pointer->IsPointing());
            continue;
        }
        ASSERT_NE(pointer, nullptr);
        EXPECT_TRUE(pointer->IsPointing());
        GameObject* target = StartScreen::instance->gameObject().FindDeep(c.target);
        ASSERT_NE(target, nullptr);
        EXPECT_NEAR(glm::length(pointer->pointedAt - Centre(*target)), 0.0f, 1.0f) << "at the control where it settled";
    }
}

TEST_F(ScreenTutorial, StartingTheRunOrOpeningThePinballHidesTheHand) {
    BootAt(TutorialStep::Game);
    ASSERT_TRUE(TutorialPointer::instance && TutorialPointer::instance->IsPointing());
    StartScreen::instance->OnStartGame();
    EXPECT_FALSE(TutorialPointer::instance->IsPointing());

    TearDown();
    SetUp();
    BootAt(TutorialStep::Pinball);
    ASSERT_TRUE(TutorialPointer::instance && TutorialPointer::instance->IsPointing());
    StartScreen::instance->PinballScreen();
    EXPECT_FALSE(TutorialPointer::instance->IsPointing());
}

TEST_F(ScreenTutorial, ReachingLevelTwoMovesOnToThePinballAndPointsAtTheMenuButton) {
    Boot(AdFill::Never, 0);
    // Boot leaves the tutorial at Complete, so the step is set back before the run. With the
    // experience seeded, a death at score 0 is enough to move it on.
    SaveManager::instance->saveData->tutorialStep = TutorialStep::Game;
    LevelManager::instance->currentExp = 60;
    PlayFromMenu();
    DieAt(0);
    StepSeconds(0.6f);
    EXPECT_EQ(SaveManager::instance->saveData->tutorialStep, TutorialStep::Pinball);
    TutorialPointer* pointer = TutorialPointer::instance;
    ASSERT_NE(pointer, nullptr);
    StepSeconds(1.6f);
    EXPECT_TRUE(pointer->IsPointing());
    EXPECT_NEAR(glm::length(pointer->pointedAt - Centre(screen->backButton->gameObject())), 0.0f, 1.0f);
}

}  // namespace
}  // namespace zk
