/*
 * Measures what a frame of the interface costs in time and, depending on the benchmark, in
 * triangles, newly rasterised glyphs and heap allocations. BuildHud and BuildPanel fill a scene
 * with fixed content, and the benchmarks then step the engine over it: with texts changing, with
 * nothing changing, and with a finger held down. The two that change texts submit each frame to a
 * sink and then clear the shared UiBatch, while the still one only builds the draw list. Each runs
 * some frames before its loop, so that one-time work stays out of the figures.
 */
#include "bench/support/UiFrame.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/UiBatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBatchSink.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace zk {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Handles to the parts of the display that change, so a frame can update them without searching
// the scene. They point to objects that belong to the scene and must not be used after it is gone.
struct Hud {
    Text* score = nullptr;
    // In the order of creation, 0 to 3; the frame code picks one by index.
    std::vector<Text*> counters;
    Image* levelMeter = nullptr;
    Slider* battery = nullptr;
};

// A head-up display like the run's: score and best, four coin counters with icons, the battery gauge, the level meter.
Hud BuildHud(Scene& scene) {
    Hud hud;
    GameObject& root = Ui::CreateCanvas(scene, "HUD", 0)->gameObject();
    hud.score = Ui::CreateText(root, "Score", "0", 72, {300, 90});
    RectOf(hud.score->gameObject()).Place({0.5f, 1}, {0, -80}, {300, 90});
    Text* best = Ui::CreateText(root, "Best", "BEST", 28, {200, 40});
    RectOf(best->gameObject()).Place({0.5f, 1}, {0, -140}, {200, 40});
    const Color coinColours[4] = {{0.3f, 0.9f, 0.4f}, {1, 0.85f, 0.2f}, {1, 0.3f, 0.3f}, {0.6f, 0.5f, 1}};
    for (int i = 0; i < 4; ++i) {
        // Pills are 44 high and placed 52 apart, at -20, -72, -124 and -176, which leaves gaps of
        // 8.
        Image* pill = Ui::CreateImage(root, "Coin" + std::to_string(i), Color(0, 0, 0, 0.4f), {120, 44});
        // Half the height of 44, so the ends are fully round; the icon's 18 is likewise half of 36
        // and makes it a circle.
        pill->cornerRadius = 22;
        RectOf(pill->gameObject()).Place({0, 1}, {16, -20.0f - i * 52.0f}, {120, 44}, {0, 1});
        Image* icon = Ui::CreateImage(pill->gameObject(), "Icon", coinColours[i], {36, 36});
        icon->cornerRadius = 18;
        RectOf(icon->gameObject()).Place({0, 0.5f}, {4, 0}, {36, 36}, {0, 0.5f});
        Text* count = Ui::CreateText(pill->gameObject(), "Count", "0", 28, {76, 40});
        count->alignment = TextAnchor::MiddleRight;
        RectOf(count->gameObject()).Place({1, 0.5f}, {-8, 0}, {76, 40}, {1, 0.5f});
        hud.counters.push_back(count);
    }
    Image* gauge = Ui::CreateImage(root, "Battery", Color(0, 0, 0, 0.4f), {60, 140});
    RectOf(gauge->gameObject()).Place({1, 1}, {-16, -20}, {60, 140}, {1, 1});
    hud.battery = gauge->gameObject().AddComponent<Slider>();
    hud.battery->direction = Slider::Direction::BottomToTop;
    Image* fill = Ui::CreatePanel(gauge->gameObject(), "Fill", Color(0.3f, 0.9f, 0.4f), 8);
    // The slider sits on the gauge and works on its child panel through this pointer, so the panel
    // has to live as long as the slider.
    hud.battery->fillRect = &RectOf(fill->gameObject());
    hud.levelMeter = Ui::CreateImage(root, "Level", Color(1, 1, 1, 0.9f), {360, 20});
    // The frame code sets this meter's fill amount, which is meant for images of the Filled type.
    hud.levelMeter->type = Image::Type::Filled;
    RectOf(hud.levelMeter->gameObject()).Place({0.5f, 0}, {0, 40}, {360, 20}, {0.5f, 0});
    Ui::CreateText(root, "LevelText", "Level 7", 26, {200, 36});
    return hud;
}

// The full game-over panel: a dimmed backdrop, a rounded card, score, two prompts with radial masks, a scrolling
// leaderboard of ten rows and the restart and back buttons.
void BuildPanel(Scene& scene) {
    GameObject& root = Ui::CreateCanvas(scene, "GameOver", 10)->gameObject();
    Image* backdrop = Ui::CreatePanel(root, "Backdrop", Color(0, 0, 0, 0.6f));
    backdrop->gameObject().AddComponent<CanvasGroup>();
    Image* card = Ui::CreateImage(root, "Card", Color(0.12f, 0.14f, 0.2f), {460, 760});
    card->cornerRadius = 32;
    Ui::CreateText(card->gameObject(), "Title", "GAME OVER", 56, {420, 80});
    Ui::CreateText(card->gameObject(), "Score", "<color=#ffd23f>1,234</color> points", 40, {420, 60});
    for (int i = 0; i < 2; ++i) {
        Image* mask = Ui::CreateImage(card->gameObject(), "Prompt" + std::to_string(i), Color(0.3f, 0.6f, 1), {120, 120});
        mask->type = Image::Type::Filled;
        mask->fillMethod = Image::FillMethod::Radial360;
        // A partly filled circle, 0.7 of 360 or 252 degrees, so the radial fill has a real wedge
        // to cut.
        mask->fillAmount = 0.7f;
        RectOf(mask->gameObject()).SetAnchoredPosition({i == 0 ? -100.0f : 100.0f, 150});
    }
    Image* view = Ui::CreateImage(card->gameObject(), "Leaderboard", Color(0, 0, 0, 0.3f), {400, 300});
    // Clips the list to the view: the content is 600 high in a view of 300, so some of the rows
    // lie outside it.
    view->gameObject().AddComponent<RectMask>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    GameObject* content = Ui::CreateElement(view->gameObject(), "Content");
    RectOf(*content).Place({0.5f, 1}, {0, 0}, {400, 600}, {0.5f, 1});
    scroll->content = &RectOf(*content);
    for (int i = 0; i < 10; ++i) {
        Image* row = Ui::CreateImage(*content, "Row", Color(1, 1, 1, 0.08f), {380, 52});
        row->cornerRadius = 10;
        // Rows are 52 high and 58 apart, from -30 for the first to -552 for the tenth, within the
        // content's 600.
        RectOf(row->gameObject()).Place({0.5f, 1}, {0, -30.0f - i * 58.0f}, {380, 52});
        // Gives each row a different text, from "1. Player 0" to "10. Player 63".
        Text* name = Ui::CreateText(row->gameObject(), "Name", std::to_string(i + 1) + ". Player " + std::to_string(i * 7), 26,
                                    {360, 48});
        name->alignment = TextAnchor::MiddleLeft;
    }
    for (int i = 0; i < 2; ++i) {
        Button* b = Ui::CreateButton(card->gameObject(), i == 0 ? "Restart" : "Back", i == 0 ? "RESTART" : "MENU", {190, 80},
                                     Color(0.3f, 0.9f, 0.4f), 34);
        // Two buttons 190 wide with centres 210 apart leave a gap of 20.
        RectOf(b->gameObject()).SetAnchoredPosition({i == 0 ? -105.0f : 105.0f, -320});
    }
}

void BM_UiFrameHudAndGameOverPanel(benchmark::State& state) {
    Log::SetQuiet(true);
    bench::UiFrame headless;
    Engine& engine = headless.engine;
    UiSystem& ui = headless.ui;
    Scene& scene = headless.scene;
    Hud hud = BuildHud(scene);
    BuildPanel(scene);
    int score = 0;
    // One frame of play: change the values, step the engine, submit the interface. The warm-up and
    // the measured loop share it, so the score simply runs on from one to the other.
    auto frame = [&] {
        // The score climbs every frame and a coin counter every tenth, as in a run.
        ++score;
        hud.score->SetText(FormatN0(score));
        // The counters take turns, so each changes once in 40 frames: at score 120 counter 0 shows
        // 12, at 130 counter 1 shows 13.
        if (score % 10 == 0) hud.counters[static_cast<size_t>(score / 10 % 4)]->SetText(FormatN0(score / 10));
        // Grows by a hundredth each frame and starts again at 0 every 100: a score of 250 gives
        // 0.5.
        hud.levelMeter->SetFillAmount(static_cast<float>(score % 100) / 100.0f);
        engine.Step(FRAME);
        ui.SubmitFrame();
        // No renderer uses up the batch here, so it is emptied by hand to hold one frame at a
        // time.
        UiBatch::Get().Clear();
    };
    // By the end the score has reached 120 and shown all ten digits, so their glyphs are
    // rasterised before the counting starts.
    for (int i = 0; i < 120; ++i) frame();
    const uint64_t glyphsBefore = FontLibrary::Atlas().rasterisedCount();
    const uint64_t allocsBefore = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    // Taken from the draw list of the last frame, not summed over the run.
    state.counters["triangles"] = static_cast<double>(ui.drawList().triangleCount());
    state.counters["glyphsRasterisedWhileMeasured"] = static_cast<double>(FontLibrary::Atlas().rasterisedCount() - glyphsBefore);
    // Formatting the numbers happens inside the frame, so any allocation it makes counts here too.
    state.counters["allocsPerFrame"] = double(AllocationCount() - allocsBefore) / double(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_UiFrameHudAndGameOverPanel)->Unit(benchmark::kMicrosecond);

void BM_UiFrameNothingChanges(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(EngineConfig{.headless = true});
    UiSystem& ui = UiSystem::Install(engine);
    Scene& scene = engine.scenes().targetScene();
    // The handles are dropped because nothing will be changed; the objects stay in the scene.
    BuildHud(scene);
    BuildPanel(scene);
    for (int i = 0; i < 60; ++i) {
        engine.Step(FRAME);
        ui.BuildDrawList();
    }
    // The same two calls as in the warm-up, on an unchanged scene: this is the cost of an
    // interface at rest.
    for (auto _ : state) {
        engine.Step(FRAME);
        ui.BuildDrawList();
    }
    state.counters["triangles"] = static_cast<double>(ui.drawList().triangleCount());
}
BENCHMARK(BM_UiFrameNothingChanges)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// A run's frame: a finger held down off the interface while the score text changes; the interface should not allocate.
void BM_UiFrameInARunWithAFingerDown(benchmark::State& state) {
    Log::SetQuiet(true);
    bench::UiFrame headless;
    Engine& engine = headless.engine;
    UiSystem& ui = headless.ui;
    Scene& scene = headless.scene;
    Hud hud = BuildHud(scene);
    // Pressed once and not lifted while frames run, so each of them handles a held finger.
    Input::FingerDown(0, {270, 300});
    int score = 0;
    // Kept outside the frame so its buffer is reused; the allocation count then shows the engine
    // and the interface, not the formatting of the score.
    std::string text;
    auto frame = [&] {
        ++score;
        text.clear();
        fmt::format_to(std::back_inserter(text), "{}", score);
        hud.score->SetText(text);
        // The finger drifts from x = 270 to 319 and jumps back every 50 frames: a score of 49
        // gives 319, 50 gives 270.
        Input::FingerMove(0, {270.0f + static_cast<float>(score % 50), 300});
        engine.Step(FRAME);
        ui.SubmitFrame();
        UiBatch::Get().Clear();
    };
    for (int i = 0; i < 120; ++i) frame();
    const uint64_t allocsBefore = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocsPerFrame"] = double(AllocationCount() - allocsBefore) / double(std::max<int64_t>(frames, 1));
    // Input is shared by the whole process, so the finger has to be cleared or it would still be
    // down in the next benchmark.
    Input::Reset();
}
BENCHMARK(BM_UiFrameInARunWithAFingerDown)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
