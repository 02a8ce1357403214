#pragma once
#include "platform/core/Math.h"

namespace zk {

enum class FogMode : uint8_t { Linear };

/// Scene-wide look: linear distance fog and the ambient and default sun light.
struct RenderSettingsState {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.35f, 0.35f, 0.38f, 1.0f};
    /// Used when no Light component is enabled.
    Vec3 sunDirection{0.3f, -0.8f, 0.5f};
    Color sunColor{0.85f, 0.85f, 0.8f, 1.0f};
    /// The light that outlines lit models against the background; alpha is its strength at the silhouette.
    Color rimLight{0.6f, 0.7f, 0.95f, 0.6f};
    /// How bright the sun's highlight on lit models is, as a share of the sun's colour.
    float sunHighlight = 0.25f;
};

class RenderSettings {
public:
    static bool fog() { return state.fog; }
    static void SetFog(bool on) { state.fog = on; }
    static FogMode fogMode() { return state.fogMode; }
    static void SetFogMode(FogMode mode) { state.fogMode = mode; }
    static Color fogColor() { return state.fogColor; }
    static void SetFogColor(const Color& c) { state.fogColor = c; }
    static float fogStartDistance() { return state.fogStartDistance; }
    static float fogEndDistance() { return state.fogEndDistance; }
    static void SetFogStartDistance(float d) { state.fogStartDistance = d; }
    static void SetFogEndDistance(float d) { state.fogEndDistance = d; }
    static Color ambientLight() { return state.ambientLight; }
    static void SetAmbientLight(const Color& c) { state.ambientLight = c; }
    static Color rimLight() { return state.rimLight; }
    static void SetRimLight(const Color& c) { state.rimLight = c; }
    /// How much of an object's own colour remains at `distance` from the camera (1 = no fog).
    static float FogFactor(float distance);
    static void Reset() { state = {}; }

    static inline RenderSettingsState state;
};

}  // namespace zk
