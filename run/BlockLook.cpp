#include "run/BlockLook.h"

#include "customisation/ColorManager.h"
#include "run/BlockModels.h"

namespace zk {

Color PaletteColor(int index) {
    if (ColorManager::instance) {
        const auto& colors = ColorManager::instance->CurrentPalette().obstacleColors;
        if (index >= 0 && static_cast<size_t>(index) < colors.size()) return colors[static_cast<size_t>(index)];
    }
    return index == 0 ? BlockColors::PICKUP : BlockColors::ELECTRIC;
}

void SetLookColor(GameObject& object, Color color) {}
void SetLookLit(GameObject& object, bool lit) {}
void SetLookVisible(GameObject& object, bool visible) {}
void PlayEffect(GameObject& effect) { effect.SetActive(true); }
void StopEffect(GameObject& effect) {}

}  // namespace zk
