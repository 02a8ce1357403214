// Label lookups, a language switch refreshing 500 texts, and reading one shipped language table, with heap
// allocations per operation.
#include "economy/SaveManager.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"
#include "shell/LanguageFile.h"
#include "shell/LanguageText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

/// A headless engine with the language managers, in a private data directory.
struct Shell {
    std::string dir;
    std::unique_ptr<zk::Engine> engine;
    // Borrowed from the scene, so it may be used only while engine is alive.
    zk::LanguageController* controller = nullptr;

    Shell() {
        // mkdtemp replaces the six X's in place, which is why the pattern is a modifiable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "zapkin-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
        // These settings are global to the process and are made before the engine and its managers
        // exist, so that those start with them.
        zk::Log::SetQuiet(true);
        zk::Application::SetHeadless(true);
        zk::Application::SetPersistentDataPath(dir);
        zk::Application::SetAssetsPath(ZAPKIN_SOURCE_ASSETS);
        engine = std::make_unique<zk::Engine>(zk::EngineConfig{.headless = true});
        zk::Scene& scene = engine->scenes().targetScene();
        scene.CreateGameObject("SaveManager")->AddComponent<zk::SaveManager>();
        scene.CreateGameObject("DataManager")->AddComponent<zk::DataManager>();
        controller = scene.CreateGameObject("LanguageController")->AddComponent<zk::LanguageController>();
        // One frame runs here, so whatever the managers do in their first frame stays out of the
        // figures.
        engine->Step(1.0f / 60.0f);
    }
    ~Shell() {
        // The engine goes before the directory its managers were given.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_GetStringByLabel(benchmark::State& state) {
    Shell shell;
    const std::string labels[] = {"play", "settings", "privacyPolicyConsent", "decorated_biplane"};
    // Steps through the four labels in turn: `i++ & 3` gives 0, 1, 2, 3, 0 and so on. The mask
    // works only for a power of two, so it has to change along with the number of labels.
    size_t i = 0;
    const uint64_t before = zk::AllocationCount();
    for (auto _ : state) {
        std::string text = shell.controller->GetStringByLabel(labels[i++ & 3]);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["allocsPerLookup"] = double(zk::AllocationCount() - before) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_GetStringByLabel);

void BM_SwitchLanguageWith500Texts(benchmark::State& state) {
    Shell shell;
    const auto fields = zk::LanguageData::Fields();
    zk::Scene& scene = shell.engine->scenes().targetScene();
    // Labels are dealt out in turn and repeat when there are fewer fields than texts: with 200
    // fields, text 250 would get field 50. The list must not be empty, because its size is the
    // divisor.
    for (int i = 0; i < 500; ++i) {
        zk::GameObject* obj = scene.CreateGameObject("Text");
        obj->AddComponent<zk::Text>();
        obj->AddComponent<zk::LanguageText>(std::string(fields[static_cast<size_t>(i) % fields.size()].name));
    }
    int n = 0;
    const uint64_t before = zk::AllocationCount();
    for (auto _ : state) {
        // Runs through the values 0 to 6 and back to 0, so two switches in a row never ask for the
        // same language.
        shell.controller->ChangeLanguage(static_cast<zk::Language>(n++ % 7));
        // The step belongs to the measurement: refresh work left for the next frame is counted
        // with the switch that caused it.
        shell.engine->Step(1.0f / 60.0f);
    }
    state.counters["allocsPerSwitch"] = double(zk::AllocationCount() - before) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_SwitchLanguageWith500Texts)->Unit(benchmark::kMicrosecond);

void BM_ReadLanguageTable(benchmark::State& state) {
    // The file is read once, outside the loop, so disk time is not measured, only the parsing of
    // bytes already in memory.
    const auto bytes = zk::ReadFile(zk::JoinPath(ZAPKIN_SOURCE_ASSETS, "languages/0_English.json"));
    if (!bytes) {
        state.SkipWithError("no English table");
        // Leaves before the loop, since there are no bytes to parse.
        return;
    }
    for (auto _ : state) {
        std::string error;
        auto table = zk::LanguageFile::Read("0_English.json", *bytes, error);
        benchmark::DoNotOptimize(table);
    }
    state.counters["bytes"] = static_cast<double>(bytes->size());
}
BENCHMARK(BM_ReadLanguageTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
