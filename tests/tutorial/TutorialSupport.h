#pragma once
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "platform/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/ui/Image.h"
#include "run/Coin.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"
#include "run/PersistentUI.h"
#include "run/RunScenes.h"
#include "run/StartScreen.h"
#include "shell/WipeAnimation.h"
#include "tests/support/EngineTest.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialBlocker.h"
#include "tutorial/TutorialPlayer.h"
#include "tutorial/TutorialScenes.h"

namespace zk::testing {

/// The real scene "Tutorial" on the headless platform, with the phone's charge the test chooses.
class TutorialTest : public EngineTest {
protected:
    static constexpr int FINGER = 3;

    void Boot(float battery = 1.0f) {
        Device::ForceBatteryLevel(battery);
        PlatformOptions options;
        options.headless = true;
        ASSERT_TRUE(InstallPlatformSystems(engine(), options));
        RegisterRunScenes();
        RegisterTutorialScenes();
        engine().scenes().LoadScene("Tutorial");
        // The run starts by itself once the camera has flown to its running pose.
        StepSeconds(0.4f);
        tutorial = Tutorial::instance;
        ASSERT_NE(tutorial, nullptr);
        player = tutorial->tutorialPlayer;
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->gameStarted);
    }
    void TearDown() override {
        Input::Reset();
        Device::ForceBatteryLevel(-1.0f);
        EngineTest::TearDown();
    }
    void Hold(float screenX01 = 0.5f) {
        const Vec2 at(static_cast<float>(Application::screenWidth()) * screenX01,
                      static_cast<float>(Application::screenHeight()) * 0.4f);
        if (holding_)
            Input::FingerMove(FINGER, at);
        else
            Input::FingerDown(FINGER, at);
        holding_ = true;
    }
    void Release() {
        if (holding_) Input::FingerUp(FINGER, Vec2(0));
        holding_ = false;
    }
    /// The hero at a height with the run's flags as after a climb there, the track cleared of anything but the
    /// tutorial's sheet.
    void PutHeroAt(float y, int score) {
        PersistentUI::instance->ChangeScore(score);
        player->transform().SetPosition(Vec3(0, y, 0));
        player->startedMoving = true;
    }
    TutorialBlocker* Blocker() {
        for (ObstacleSheet* sheet : ObstacleManager::instance->sheetControllers)
            for (TutorialBlocker* b : sheet->gameObject().GetComponentsInChildren<TutorialBlocker>())
                if (b->gameObject().activeInHierarchy()) return b;
        return nullptr;
    }
    const SaveData& Save() const { return *SaveManager::instance->saveData; }
    float Fill(size_t text) const { return tutorial->instructionText[text]->maskedImage->fillAmount; }

    Tutorial* tutorial = nullptr;
    TutorialPlayer* player = nullptr;

private:
    bool holding_ = false;
};

}  // namespace zk::testing
