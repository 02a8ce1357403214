/*
 * Measures frame time, heap allocations and draw calls of the renderer over synthetic scenes. Two
 * benchmarks draw into an offscreen GL target, and the third steps a headless renderer over many
 * more boxes. Each builds its own Engine, adds the renderer, fills the scene and warms up before
 * counting. Fog settings and the 2D submitter live outside the engine, so each benchmark must put
 * back what it changed for the next to start from defaults.
 */
#include "platform/core/AllocationCounter.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UiBatch.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zk {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

/// A portrait frame of lit, fogged boxes in rows running into the fog, seen by one camera.
void BuildBoxes(Scene& scene, int count, int materials) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color(0.1f, 0.1f, 0.2f));
    RenderSettings::SetFogStartDistance(8);
    RenderSettings::SetFogEndDistance(40);
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->AddComponent<Camera>()->farClipPlane = 80;
    cam->transform().SetPosition({0, 8, -6});
    cam->transform().LookAt({0, 0, 14});
    scene.CreateGameObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, 30, 0});
    auto mesh = Mesh::Create(Meshes::Box());
    std::vector<std::shared_ptr<Material>> mats;
    // Red repeats every 4 materials and blue every 5, so the first 20 differ in colour. Material 5
    // has red 0.3 + 0.2 * 1 = 0.5 and blue 0.9.
    for (int i = 0; i < materials; ++i)
        mats.push_back(Material::Create("Standard", Color(0.3f + 0.2f * (i % 4), 0.5f, 0.9f - 0.1f * (i % 5))));
    for (int i = 0; i < count; ++i) {
        GameObject* o = scene.CreateGameObject("Box");
        // Rows of 20 centred on x = 0, each 1.5 behind the last: box 45 stands at x = (5 - 9.5) *
        // 1.2 = -5.4, z = 3. 500 boxes end at z = 36, near the end of the fog.
        o->transform().SetPosition({(i % 20 - 9.5f) * 1.2f, 0, (i / 20) * 1.5f});
        o->transform().SetEulerAngles({0, i * 7.0f, 0});
        // All boxes share one mesh, and neighbours take different materials in turn when there is
        // more than one.
        o->AddComponent<MeshRenderer>(mesh, mats[static_cast<size_t>(i % materials)]);
    }
}

// Expects a finished scene. The first 30 frames go uncounted, so first-use work stays out of the
// figures.
void RunFrames(benchmark::State& state, Engine& engine, RenderSystem* render) {
    for (int i = 0; i < 30; ++i) engine.Step(FRAME);
    const uint64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(FRAME);
        // llvmpipe draws when the commands are flushed; waiting makes each frame's cost count.
        if (render->drawing()) glFinish();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocsPerFrame"] = double(AllocationCount() - before) / double(std::max<int64_t>(frames, 1));
    state.counters["drawCalls"] = render->stats().drawCalls;
    state.SetLabel(render->rendererName());
}

/// A 540 × 960 offscreen renderer, or null (with the reason on the benchmark) when there is no offscreen GL.
RenderSystem* AddPhoneRenderer(benchmark::State& state, Engine& engine) {
    // The final 0 keeps a value already in the environment, so another driver can be chosen from
    // outside. Both variables must be set before the RenderSystem is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    auto* render = engine.AddSystem(std::make_unique<RenderSystem>(
        RenderOptions{.headless = true, .offscreen = true, .width = 540, .height = 960, .screenshotPath = {}}));
    if (render->drawing()) return render;
    state.SkipWithError("no offscreen GL (SDL_VIDEODRIVER=offscreen with Mesa's EGL is needed)");
    return nullptr;
}

void BM_500LitFoggedBoxes540x960(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(EngineConfig{.headless = true});
    RenderSystem* render = AddPhoneRenderer(state, engine);
    // The skip is already recorded on the state, so the benchmark leaves without entering its
    // timed loop.
    if (!render) return;
    BuildBoxes(engine.scenes().targetScene(), 500, static_cast<int>(state.range(0)));
    RunFrames(state, engine, render);
    // Static, because the library calls this function for each material count and possibly several
    // times for each; the renderer's name is printed once per process.
    static bool printed = false;
    if (!printed) std::printf("GL_RENDERER: %s\n", render->rendererName().c_str());
    printed = true;
    engine.Shutdown();
    RenderSettings::Reset();
}
// Wall-clock time, since llvmpipe rasterises on worker threads that the main thread's CPU time
// would miss.
BENCHMARK(BM_500LitFoggedBoxes540x960)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

/// Boxes, a particle fountain, a moving trail and a few 2D quads: every kind of draw in one frame.
void BM_MixedFrameWithParticlesTrailAndUi(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(EngineConfig{.headless = true});
    RenderSystem* render = AddPhoneRenderer(state, engine);
    if (!render) return;
    Scene& scene = engine.scenes().targetScene();
    BuildBoxes(scene, 200, 3);
    GameObject* fountain = scene.CreateGameObject("Fountain");
    fountain->transform().SetPosition({0, 1, 6});
    auto* ps = fountain->AddComponent<ParticleSystem>();
    // 120 particles a second, each living 1.5 seconds, settle at about 180 alive.
    ps->rateOverTime = 120;
    ps->startLifetime = 1.5f;
    ps->gravityModifier = 0.5f;
    ps->trails.enabled = true;
    GameObject* comet = scene.CreateGameObject("Comet");
    comet->AddComponent<TrailRenderer>()->timeSec = 0.5f;
    // The submitter keeps only this raw pointer, so the texture must stay alive until the
    // submitter is cleared.
    const Texture* white = Texture::White().get();
    UiBatch::Get().SetSubmitter([white](UiBatch& ui) {
        for (int i = 0; i < 40; ++i)
            ui.AddRect({10.0f + i * 12, 900, 10, 40}, Color(1, 1, 1, 0.5f), white, {0, 0}, {1, 1}, nullptr, i % 3);
    });
    float angle = 0;
    auto step = [&] {
        // A full circle takes about 126 frames (6.283 / 0.05), so the half-second trail covers
        // roughly a quarter of it.
        angle += 0.05f;
        comet->transform().SetPosition({std::cos(angle) * 3, 3, 8 + std::sin(angle) * 3});
        engine.Step(FRAME);
        glFinish();
    };
    // Two seconds of frames: enough for the fountain to reach its steady count and the trail its
    // full length.
    for (int i = 0; i < 120; ++i) step();
    const uint64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocsPerFrame"] = double(AllocationCount() - before) / double(std::max<int64_t>(frames, 1));
    state.counters["drawCalls"] = render->stats().drawCalls;
    // The batch is shared by the whole process, so the lambda would otherwise outlast this
    // benchmark.
    UiBatch::Get().SetSubmitter(nullptr);
    engine.Shutdown();
    RenderSettings::Reset();
}
BENCHMARK(BM_MixedFrameWithParticlesTrailAndUi)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void BM_HeadlessVisibility2000Renderers(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(EngineConfig{.headless = true});
    auto* render = engine.AddSystem(std::make_unique<RenderSystem>(RenderOptions{.headless = true, .screenshotPath = {}}));
    // 100 rows reach z = 148.5, far beyond the camera's far plane of 80, so there are many boxes
    // to reject as well as to keep.
    BuildBoxes(engine.scenes().targetScene(), 2000, 4);
    RunFrames(state, engine, render);
    engine.Shutdown();
    RenderSettings::Reset();
}
BENCHMARK(BM_HeadlessVisibility2000Renderers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
