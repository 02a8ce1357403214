// Every screen of the game, built at each phone shape, finds each placement it asks for in its layout file, and
// every layout file reads cleanly at each shape.
#include "characterselect/CharacterSelect.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/ui/Layout.h"
#include "shell/SettingsUI.h"
#include "tests/app/WholeGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace zk {
namespace {

using ShapeCase = testing::PhoneShape;

const char* const SCENES[] = {"Main", "Pinball", "CharacterSelect", "Credits", "Tutorial"};

class LayoutFiles : public testing::WholeGameTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override {
        WholeGameTest::SetUp();
        // A headless run opens no window, so the screen's shape is set the way a window of this size would.
        const ShapeCase& shape = GetParam();
        Application::SetScreenSize(shape.width, shape.height);
        Application::SetSafeArea({0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)});
        ASSERT_EQ(Layout::ShapeOf(shape.width, shape.height), shape.shape);
        BootGame();
    }
    void Show(const std::string& name) {
        engine().scenes().LoadScene(name);
        StepSeconds(1.0f);
    }
    /// Every warning a layout gave since the boot began: a placement its file lacks, or a file that did not read.
    void ExpectNoLayoutWarnings(const std::string& where) {
        for (const LogLine& line : log_.lines()) EXPECT_EQ(line.text.find("layouts"), std::string::npos) << where << ": " << line.text;
        log_.Clear();
    }

private:
    // Made before the boot, so the panels the long-lived managers build as they wake are heard too.
    LogCapture log_;
};

TEST_P(LayoutFiles, EveryScreenAndPanelFindsAllItsPlacements) {
    ExpectNoLayoutWarnings("the boot");
    for (const char* name : SCENES) {
        Show(name);
        // Panels that build or place themselves only when they open.
        if (SettingsUI::instance) {
            SettingsUI::instance->ShowSettings(nullptr);
            StepSeconds(0.5f);
            SettingsUI::instance->HideSettings();
            StepSeconds(0.5f);
        }
        if (CharacterSelect* select = CharacterSelect::instance) {
            for (const CustomSelectState state : {CustomSelectState::Skins, CustomSelectState::Accessory, CustomSelectState::Track}) {
                select->OnTabSelected(state);
                StepSeconds(0.5f);
                select->OnClosePopup();
                StepSeconds(0.5f);
            }
        }
        ExpectNoLayoutWarnings(name);
    }
}

TEST_P(LayoutFiles, EveryLayoutFileReadsCleanly) {
    const std::string folder = JoinPath(Application::assetsPath(), "layouts");
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        EXPECT_EQ(entry.path().extension(), ".json") << path << " is no layout file";
        const auto text = ReadFile(path);
        ASSERT_TRUE(text) << path;
        std::vector<std::string> errors;
        Layout::Parse(path, *text, GetParam().shape, errors);
        for (const std::string& error : errors) ADD_FAILURE() << error;
        ++files;
    }
    EXPECT_GT(files, 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutFiles, ::testing::ValuesIn(testing::PHONE_SHAPES),
                         [](const ::testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace zk
