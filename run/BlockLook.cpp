/*
 * Changes the colour, glow and visibility of every `ModelLook` under an object, and starts or
 * stops its particle effects. Colours come from the current palette, with two fixed ones to fall
 * back on. The look setters share one recursive walk over the whole subtree, while the effect
 * functions reach only the object and its direct children.
 */
#include "run/BlockLook.h"

#include "customisation/ColorManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "run/BlockModels.h"
#include "run/ModelLook.h"

namespace zk {

namespace {

// Walks the subtree by hand: collecting components into a vector would allocate on every step of an animation.
template <typename Fn>
void ForEachLook(GameObject& object, const Fn& fn) {
    if (auto* look = object.GetComponent<ModelLook>()) fn(*look);
    for (size_t i = 0; i < object.childCount(); ++i) ForEachLook(*object.GetChild(i), fn);
}

}  // namespace

// An index outside the palette is treated as if there were no manager: with three colours, index 5
// or -1 gives ELECTRIC.
Color PaletteColor(int index) {
    if (ColorManager::instance) {
        const auto& colors = ColorManager::instance->CurrentPalette().obstacleColors;
        if (index >= 0 && static_cast<size_t>(index) < colors.size()) return colors[static_cast<size_t>(index)];
    }
    return index == 0 ? BlockColors::PICKUP : BlockColors::ELECTRIC;
}

void SetLookColor(GameObject& object, Color color) {
    ForEachLook(object, [&](ModelLook& look) {
        // Looks that already have the colour are skipped, so repeating a call costs only the walk.
        if (look.baseColor == color) return;
        look.SetBaseColor(color);
        look.Apply();
    });
}

// Asks for both variants of each colour `PaletteColor` can return, the fallbacks included, over
// all palettes and not just the current one.
void PrepareLookMaterials() {
    auto prepare = [](Color c) {
        ModelLook::SharedMaterial(c, true);
        ModelLook::SharedMaterial(c, false);
    };
    prepare(BlockColors::PICKUP);
    prepare(BlockColors::ELECTRIC);
    if (!ColorManager::instance) return;
    for (const ColorPalette& palette : ColorManager::instance->colorPalettes)
        for (const Color& c : palette.obstacleColors) prepare(c);
}

void SetLookLit(GameObject& object, bool lit) {
    ForEachLook(object, [&](ModelLook& look) {
        if (look.lit == lit) return;
        look.lit = lit;
        look.Apply();
    });
}

// One lit look anywhere in the subtree is enough; an object without looks reads as unlit.
bool IsLookLit(GameObject& object) {
    bool lit = false;
    ForEachLook(object, [&](ModelLook& look) { lit = lit || look.lit; });
    return lit;
}

void SetLookVisible(GameObject& object, bool visible) {
    ForEachLook(object, [&](ModelLook& look) {
        // The flag is stored even when the look has no renderer yet.
        look.visible = visible;
        if (look.renderer) look.renderer->SetEnabled(visible);
    });
}

namespace {
// Every system on the effect itself is visited, but only one per direct child, and deeper
// descendants are not reached.
template <typename Act>
void ForEachSystem(GameObject& effect, Act act) {
    for (const auto& component : effect.components())
        if (auto* particles = dynamic_cast<ParticleSystem*>(component.get())) act(*particles);
    for (size_t i = 0; i < effect.childCount(); ++i)
        if (auto* particles = effect.GetChild(i)->GetComponent<ParticleSystem>()) act(*particles);
}
}  // namespace

void PlayEffect(GameObject& effect) {
    effect.SetActive(true);
    ForEachSystem(effect, [](ParticleSystem& p) { p.Play(); });
}

void ReplayEffect(GameObject& effect) {
    effect.SetActive(true);
    ForEachSystem(effect, [](ParticleSystem& p) { p.Replay(); });
}

// The object stays active here, unlike the two functions above, which switch it on.
void StopEffect(GameObject& effect) {
    ForEachSystem(effect, [](ParticleSystem& p) { p.Stop(false); });
}

}  // namespace zk
