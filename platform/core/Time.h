#pragma once
#include <cstdint>

namespace zk {

/// Frame timing. Game time runs at `timeScale` (the ads set it to 0); real time never stops.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 1.0f / 60.0f;
    uint64_t frameCount = 0;
};

class Time {
public:
    static float deltaTime() { return state.deltaTime; }
    static float unscaledDeltaTime() { return state.unscaledDeltaTime; }
    static double time() { return state.time; }
    static double unscaledTime() { return state.unscaledTime; }
    static float timeScale() { return state.timeScale; }
    static void SetTimeScale(float scale) { state.timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return state.fixedDeltaTime; }
    static void SetFixedDeltaTime(float dtSec) { state.fixedDeltaTime = dtSec; }
    static uint64_t frameCount() { return state.frameCount; }

    /// Starts a new frame of `realDtSec` seconds; called by the engine once per frame.
    static void BeginFrame(float realDtSec);
    static void Reset();

private:
    static inline TimeState state;
};

}  // namespace zk
