#pragma once
#include "app/Game.h"
#include "platform/Systems.h"
#include "platform/core/Device.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Layout.h"
#include "services/AdSettings.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zk::testing {

/// A phone shape the layouts are made for, with the notch that takes the top of a tall phone's screen.
struct PhoneShape {
    const char* name;
    int width;
    int height;
    Layout::Shape shape;
    float notchPx;
};

inline void PrintTo(const PhoneShape& shape, std::ostream* out) { *out << shape.name; }

inline constexpr PhoneShape PHONE_SHAPES[] = {{"Standard", 540, 960, Layout::Shape::Standard, 0},
                                              {"Tall", 1080, 2340, Layout::Shape::Tall, 110},
                                              {"Wide", 768, 1024, Layout::Shape::Wide, 0}};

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
