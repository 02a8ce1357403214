#pragma once
#include "platform/Systems.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "run/RunScenes.h"
#include "tests/support/EngineTest.h"

namespace zk::testing {

/// The real scene "Main" on the headless platform at full charge, settled for two frames. A fixture that
/// derives from it returns from its own SetUp when this one failed (`HasFatalFailure()`).
class RunSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::ForceBatteryLevel(1.0f);
        PlatformOptions options;
        options.headless = true;
        ASSERT_TRUE(InstallPlatformSystems(engine(), options));
        RegisterRunScenes();
        engine().scenes().LoadScene("Main");
        Step(2);
    }
    void TearDown() override {
        Input::Reset();
        Device::ForceBatteryLevel(-1.0f);
        EngineTest::TearDown();
    }
};

}  // namespace zk::testing
