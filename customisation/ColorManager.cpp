#include "customisation/ColorManager.h"

#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace zk {

Color ColorManager::highBatteryColor{0.1921569f, 0.7843137f, 0.0f, 1.0f};
Color ColorManager::middleBatteryColor{0.9960784f, 0.7803922f, 0.01960784f, 1.0f};
Color ColorManager::lowBatteryColor{0.9294118f, 0.0f, 0.007843138f, 1.0f};

namespace {

BatteryState StateOf(float level) {
    if (level < 0.33f) return BatteryState::Red;
    if (level <= 0.66f) return BatteryState::Yellow;
    return BatteryState::Green;
}

// The charge the HUD shows; the HUD lives in the run folder, which this folder may not name.
float ShownCharge(const ColorManager& manager) { return manager.batteryLevelSource ? manager.batteryLevelSource() : 1.0f; }

}  // namespace

void ColorManager::Awake() {
    if (!RegisterInstance()) return;
    highBatteryColor = postiveBattery;
    middleBatteryColor = neutralBattery;
    lowBatteryColor = negativeBattery;
    if (colorPalettes.empty()) colorPalettes.push_back({{Color(0.2f, 0.6f, 1.0f), Color(1.0f, 0.3f, 0.5f), Color(1, 1, 1)},
                                                         {Color(0.1f, 0.12f, 0.2f), Color(0.2f, 0.3f, 0.5f), Color(0.3f, 0.5f, 0.8f)}});
}

void ColorManager::Start() { ChangeBatteryColors(); }

Color ColorManager::GetBatteryColorForState(BatteryState state) const {
    switch (state) {
        case BatteryState::Red: return negativeBattery;
        case BatteryState::Yellow: return neutralBattery;
        case BatteryState::Green: return postiveBattery;
        default: return Color::White();
    }
}

Color ColorManager::GetBatteryColor(float batteryLevel) const { return GetBatteryColorForState(StateOf(batteryLevel)); }

Color ColorManager::GetBatteryColor() const { return GetBatteryColor(ShownCharge(*this)); }

void ColorManager::ChangeBatteryColors() { ChangeBatteryColors(ShownCharge(*this)); }

void ColorManager::ChangeBatteryColors(float forcedLevel) {
    const Color c = GetBatteryColor(forcedLevel);
    batteryColor = c;
    for (const auto& m : batteryMaterials) {
        m->SetColor(c);
        m->SetColor("_EmissionColor", c);
    }
    for (const auto& m : darkBatteryMaterials) {
        m->SetColor(c * 0.35f);
        m->SetColor("_EmissionColor", c * 0.35f);
    }
}

void ColorManager::ChangeBatteryColors(BatteryState _color) {
    switch (_color) {
        case BatteryState::Green: ChangeBatteryColors(1.0f); break;
        case BatteryState::Yellow: ChangeBatteryColors(0.5f); break;
        case BatteryState::Red: ChangeBatteryColors(0.25f); break;
        default: break;
    }
}

void ColorManager::ChangeThemedColors() {
    const int count = static_cast<int>(colorPalettes.size());
    if (count == 0) return;
    int p = Random::Range(0, count);
    if (p == currentPalette) p = (p + 1) % count;
    ChangeThemedColors(p);
}

void ColorManager::ChangeThemedColors(int _palette) {
    if (_palette < 0 || _palette >= static_cast<int>(colorPalettes.size())) return;
    currentPalette = _palette;
    const float b = ShownCharge(*this);
    const ColorPalette& palette = colorPalettes[static_cast<size_t>(_palette)];
    const auto groups = {&obstacleMaterialsMain, &obstacleMaterialsSecondary, &obstacleMaterialsTertiary};
    size_t k = 0;
    for (const auto* group : groups) {
        if (k < palette.obstacleColors.size())
            for (const auto& m : *group) m->SetColor("_Color", palette.obstacleColors[k]);
        ++k;
    }
    const Color background = palette.backgroundColors.empty() ? Color::Black() : palette.backgroundColors[0];
    backgroundColor = background * b;
    fogColor = backgroundColor;
    RenderSettings::SetFogColor(fogColor);
    for (Camera* camera : cameraBG)
        if (camera) camera->backgroundColor = backgroundColor;
    for (const auto& m : backgroundMaterials) m->SetColor(backgroundColor * (0.2f + 0.8f * b));
}

void ColorManager::SetFog(const FogValues& _fogValues) {
    fog = _fogValues;
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(_fogValues.fogStartDistance);
    RenderSettings::SetFogEndDistance(_fogValues.fogEndDistance);
}

void ColorManager::SetFogOn(bool on) {
    fogOn = on;
    RenderSettings::SetFog(on);
}

void ColorManager::SetBackgroundCamera(Camera* _camera) { cameraBG = {_camera}; }

const ColorPalette& ColorManager::CurrentPalette() const {
    static const ColorPalette empty;
    if (currentPalette < 0 || currentPalette >= static_cast<int>(colorPalettes.size())) return empty;
    return colorPalettes[static_cast<size_t>(currentPalette)];
}

}  // namespace zk
