/*
 * Gives each test a fresh headless engine whose home, data and preferences live in a temporary
 * folder. SetUp points the process-wide settings there before it builds the engine, the Step
 * helpers run frames, and TearDown takes things down with the folder last.
 */
#include "tests/support/EngineTest.h"

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"

#include <cstdlib>
#include <filesystem>

namespace zk::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zapkin-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed delete from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
    temp_ = std::make_unique<TempDir>();
    setenv("HOME", temp_->path().c_str(), 1);
    setenv("XDG_DATA_HOME", temp_->path().c_str(), 1);
    Application::SetHeadless(true);
    Application::SetPersistentDataPath(temp_->path());
    Application::SetAssetsPath(SourceAssetsDir());
    Application::SetGeneratedAssetsPath(BuildAssetsDir());
    Application::SetScreenSize(540, 960);
    Prefs::Open(temp_->File("prefs.json"));
    Input::Reset();
    config.headless = true;
    engine_ = std::make_unique<Engine>(config);
}

void EngineTest::TearDown() {
    // The engine goes first, while the preferences and the folder still exist for anything its
    // shutdown touches.
    engine_.reset();
    Prefs::Close();
    Time::SetTimeScale(1.0f);
    temp_.reset();
}

void EngineTest::Step(int frames, float dtSec) {
    for (int i = 0; i < frames; ++i) engine_->Step(dtSec);
}

void EngineTest::StepSeconds(float seconds) {
    // The small margin keeps rounding in the summed frame times from adding a frame: 0.05 s is
    // three frames, not four.
    const double end = Time::unscaledTime() + seconds - 1e-6;
    while (Time::unscaledTime() < end) engine_->Step(1.0f / 60.0f);
}

std::string SourceAssetsDir() {
    const char* src = std::getenv("ZAPKIN_SOURCE_DIR");
    return std::string(src ? src : ZAPKIN_TEST_SOURCE_DIR) + "/assets";
}

std::string BuildAssetsDir() {
    const char* build = std::getenv("ZAPKIN_BUILD_DIR");
    return std::string(build ? build : ZAPKIN_TEST_BUILD_DIR) + "/assets";
}

}  // namespace zk::testing
