/*
 * Holds the game's palettes and battery colours and pushes them into the registered materials,
 * images, texts, textures and cameras. Awake loads the themes and copies the battery colours to
 * the statics that CoinColor reads; Start then paints the battery parts. Battery painting turns a
 * charge into one of three states and colours by that state, while ChangeThemedColors picks a
 * palette and dims its background by the charge at that moment. Targets are held weakly, and dead
 * ones are dropped whenever their list is next painted.
 */
#include "customisation/ColorManager.h"

#include "customisation/BackgroundGradient.h"

#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace zk {

// These values serve until Awake replaces them with the manager's own battery colours.
Color ColorManager::highBatteryColor{0.1921569f, 0.7843137f, 0.0f, 1.0f};
Color ColorManager::middleBatteryColor{0.9960784f, 0.7803922f, 0.01960784f, 1.0f};
Color ColorManager::lowBatteryColor{0.9294118f, 0.0f, 0.007843138f, 1.0f};

namespace {

// Both limits belong to yellow: 0.33 and 0.66 are yellow, 0.32 is red and 0.67 is green.
BatteryState StateOf(float level) {
    if (level < 0.33f) return BatteryState::Red;
    if (level <= 0.66f) return BatteryState::Yellow;
    return BatteryState::Green;
}

// The charge the HUD shows; the HUD lives in the run folder, which this folder may not name.
float ShownCharge(const ColorManager& manager) {
    // With no source set the battery counts as full. Clamping keeps the dimming factors in
    // ChangeThemedColors between their lower limit and 1.
    return std::clamp(manager.batteryLevelSource ? manager.batteryLevelSource() : 1.0f, 0.0f, 1.0f);
}

// Calls `fn` on every material or texture still alive and forgets the ones whose scene has gone.
template <typename T, typename Fn>
void ForEachLive(std::vector<std::weak_ptr<T>>& resources, Fn&& fn) {
    std::erase_if(resources, [](const std::weak_ptr<T>& r) { return r.expired(); });
    for (const auto& weak : resources)
        if (auto r = weak.lock()) fn(*r);
}

// The same for scene objects held by Ref, where an empty Ref marks a target that is gone.
template <typename T, typename Fn>
void ForEachLive(std::vector<Ref<T>>& targets, Fn&& fn) {
    std::erase_if(targets, [](const Ref<T>& t) { return !t; });
    for (const auto& t : targets) fn(*t);
}

Color WithOwnAlpha(const Color& c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// A palette may list fewer colours than the painting code asks for; the missing ones come out
// black.
Color PaletteEntry(const std::vector<Color>& colors, size_t index) { return index < colors.size() ? colors[index] : Color::Black(); }

}  // namespace

void ColorManager::Awake() {
    // When registration is refused, this object loads nothing and leaves the shared battery
    // colours alone.
    if (!RegisterInstance()) return;
    if (!themesFile.empty()) LoadThemes(JoinPath(Application::assetsPath(), themesFile));
    // Guarantees at least one palette when the file is missing or unusable and none was set
    // beforehand.
    if (colorPalettes.empty()) {
        Log::Warning("ColorManager: no palettes; using the built-in one");
        colorPalettes.push_back({{Color(0.2f, 0.6f, 1.0f), Color(1.0f, 0.3f, 0.5f), Color(1, 1, 1)},
                                 {Color(0.1f, 0.12f, 0.2f), Color(0.2f, 0.3f, 0.5f), Color(0.3f, 0.5f, 0.8f)}});
    }
    // Copied after LoadThemes so that the statics carry the file's colours rather than the earlier
    // ones.
    highBatteryColor = postiveBattery;
    middleBatteryColor = neutralBattery;
    lowBatteryColor = negativeBattery;
}

void ColorManager::Start() { ChangeBatteryColors(); }

bool ColorManager::ClaimInstance() {
    if (!RegisterInstance()) return false;
    // Claiming moved the object out of the scene being built, whose roots alone are woken afterwards.
    if (DeferredActivation::active()) DeferredActivation::Add(&gameObject());
    return true;
}

// Reads into a local object first, so an unusable file changes nothing here. A usable file may
// still report problems, which are logged while the rest is taken over. Nothing is repainted; that
// takes a later call to the Change methods.
bool ColorManager::LoadThemes(const std::string& path) {
    ColorThemes themes;
    std::vector<std::string> errors;
    const bool usable = ColorThemes::Load(path, themes, errors);
    for (const std::string& e : errors) Log::Error("Colour themes: {}", e);
    if (!usable) {
        Log::Error("Colour themes {} unusable; keeping the {} palettes already set", path, colorPalettes.size());
        return false;
    }
    colorPalettes = std::move(themes.palettes);
    // The new list may be shorter: index 5 with three palettes falls back to 0.
    if (currentPalette < 0 || currentPalette >= static_cast<int>(colorPalettes.size())) currentPalette = 0;
    // Battery and rarity colours are optional in the file; one left out keeps its present value.
    if (themes.positiveBattery) postiveBattery = *themes.positiveBattery;
    if (themes.neutralBattery) neutralBattery = *themes.neutralBattery;
    if (themes.negativeBattery) negativeBattery = *themes.negativeBattery;
    for (size_t i = 0; i < rarityColors.size(); ++i)
        if (themes.rarityColors[i]) rarityColors[i] = *themes.rarityColors[i];
    Log::Info("Colour themes: {} palettes from {}{}", colorPalettes.size(), path,
              errors.empty() ? "" : fmt::format(" ({} problems skipped)", errors.size()));
    return true;
}

// Reads the static copies, unlike GetBatteryColorForState, which reads this manager's fields.
// Universal has no colour of its own and gives white.
Color ColorManager::CoinColor(BatteryState state) {
    switch (state) {
        case BatteryState::Green: return highBatteryColor;
        case BatteryState::Yellow: return middleBatteryColor;
        case BatteryState::Red: return lowBatteryColor;
        case BatteryState::Universal: break;
    }
    return Color::White();
}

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

// Paints for the given level without changing the charge itself. The themed colours are not
// touched, so their dimming stays as it was at the last ChangeThemedColors.
void ColorManager::ChangeBatteryColors(float forcedLevel) {
    const Color c = GetBatteryColor(forcedLevel);
    const Color dark = c * 0.35f;
    batteryColor = c;
    ForEachLive(batteryMaterials, [&](Material& m) {
        m.SetColor(c);
        m.SetColor("_EmissionColor", c);
    });
    ForEachLive(darkBatteryMaterials, [&](Material& m) {
        m.SetColor(dark);
        m.SetColor("_EmissionColor", dark);
    });
    ForEachLive(batteryTexts, [&](Text& t) { t.color = c; });
    if (batteryFill) batteryFill->color = c;
}

// Each state is turned into a level that StateOf maps back to it: 0.5 lies between 0.33 and 0.66,
// 0.25 below. Universal changes nothing.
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
    // Drawing the current palette moves on to the next, wrapping at the end: with three palettes
    // and 2 current, a drawn 2 becomes 0. A single palette is simply painted again.
    if (p == currentPalette) p = (p + 1) % count;
    ChangeThemedColors(p);
}

void ColorManager::ChangeThemedColors(int _palette) {
    if (_palette < 0 || _palette >= static_cast<int>(colorPalettes.size())) {
        Log::Warning("ColorManager: no palette {} (of {}); colours unchanged", _palette, colorPalettes.size());
        return;
    }
    currentPalette = _palette;
    const float b = ShownCharge(*this);
    const ColorPalette& palette = colorPalettes[static_cast<size_t>(_palette)];
    const std::array materialGroups{&obstacleMaterialsMain, &obstacleMaterialsSecondary, &obstacleMaterialsTertiary};
    const std::array imageGroups{&obstacleImagesMain, &obstacleImagesSecondary, &obstacleImagesTertiary};
    // One index selects the material group, the image group and the palette entry, so the two
    // arrays must stay in the order main, secondary, tertiary.
    for (size_t k = 0; k < materialGroups.size(); ++k) {
        const Color c = PaletteEntry(palette.obstacleColors, k);
        ForEachLive(*materialGroups[k], [&](Material& m) { m.SetColor("_Color", c); });
        ForEachLive(*imageGroups[k], [&](Image& image) { image.color = WithOwnAlpha(c, image.color.a); });
    }

    // The background scales fully with the charge, so an empty battery takes it to black. Fog and
    // cameras get the same colour, which lets distant objects fade into the backdrop.
    backgroundColor = PaletteEntry(palette.backgroundColors, 0) * b;
    fogColor = backgroundColor;
    RenderSettings::SetFogColor(fogColor);
    ForEachLive(cameraBG, [&](Camera& camera) { camera.backgroundColor = backgroundColor; });

    // The glow keeps 30 percent of its brightness on an empty battery; at half charge the factor
    // is 0.3 + 0.35 = 0.65.
    const Color maskColor = PaletteEntry(palette.backgroundColors, 1) * (0.3f + 0.7f * b);
    backgroundGlow = WithOwnAlpha(maskColor, 1.0f);
    ForEachLive(backgroundGradients, [&](Texture& t) { PaintBackgroundGradient(t, backgroundColor, backgroundGlow); });
    // The circuit material is held weakly as well and is skipped once it has been released.
    if (auto circuit = circuitMaterial.lock()) {
        circuit->SetColor("_MaskColor", maskColor);
        circuit->SetColor("_Color", PaletteEntry(palette.backgroundColors, 2) * (0.55f + 0.45f * b));
    }
    // Applied on top of a colour already scaled by the charge: at half charge the factor is 0.6,
    // so these surfaces show 0.5 × 0.6 = 0.3 of the palette colour.
    const float backgroundDim = 0.2f + 0.8f * b;
    ForEachLive(backgroundMaterials, [&](Material& m) { m.SetColor(backgroundColor * backgroundDim); });
    ForEachLive(backgroundImages, [&](Image& image) { image.color = WithOwnAlpha(backgroundColor * backgroundDim, image.color.a); });
}

// The start and end distances only count in linear mode, hence the mode is set with them. This
// does not switch fog on; SetFogOn does.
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

// Replaces the whole list, so cameras set earlier are no longer painted. The new one gets its
// colour at the next ChangeThemedColors.
void ColorManager::SetBackgroundCamera(Camera* _camera) { cameraBG = {Ref<Camera>(_camera)}; }

// The reference points into the palette list, so it must not be held across LoadThemes, which
// replaces that list. An index out of range gives a shared empty palette, whose entries
// PaletteEntry reads as black.
const ColorPalette& ColorManager::CurrentPalette() const {
    static const ColorPalette empty;
    if (currentPalette < 0 || currentPalette >= static_cast<int>(colorPalettes.size())) return empty;
    return colorPalettes[static_cast<size_t>(currentPalette)];
}

// A tier outside the table, including a negative one, gives white.
Color ColorManager::RarityColor(int tier) const {
    if (tier < 0 || tier >= static_cast<int>(rarityColors.size())) return Color::White();
    return rarityColors[static_cast<size_t>(tier)];
}

}  // namespace zk
