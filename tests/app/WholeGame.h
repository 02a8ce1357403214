#pragma once
#include "app/Game.h"
#include "platform/Systems.h"
#include "platform/core/Device.h"
#include "platform/core/SceneManager.h"
#include "services/AdSettings.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk::testing {

/// The whole game as the executable builds it, headless: its platform systems, every scene it registers, and its
/// own boot of the long-lived managers and the language tables.
class WholeGameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::ForceBatteryLevel(1.0f);
        savedAds_ = AdSettings::Current();
        AdSettings::Current() = AdSettings{};
        PlatformOptions options;
        options.headless = true;
        ASSERT_TRUE(InstallPlatformSystems(engine(), options));
    }
    void TearDown() override {
        EngineTest::TearDown();
        Device::ForceBatteryLevel(-1.0f);
        AdSettings::Current() = savedAds_;
    }
    /// Registers the scenes and runs the boot; a test that sets the screen's shape does so before.
    void BootGame() {
        RegisterGameScenes();
        for (const char* boot : {"SaveOnly", "InitialLoad"}) {
            engine().scenes().LoadScene(boot);
            Step(2);
        }
    }

private:
    AdSettings savedAds_;
};

}  // namespace zk::testing
