/*
 * Recolours a coin's look when the battery state changes, taking the state from PersistentUI if
 * there is one and from BatteryLevel otherwise; unchanged frames return early.
 */
#include "tutorial/BatteryCoinLook.h"

#include "customisation/ColorManager.h"
#include "run/BatteryLevel.h"
#include "run/ModelLook.h"
#include "run/PersistentUI.h"

namespace zk {

void BatteryCoinLook::LateUpdate() {
    if (!look || !ColorManager::instance) return;
    const BatteryState state = PersistentUI::instance ? PersistentUI::instance->GetBatteryState() : BatteryLevel::GetBatteryState();
    if (state == shown_) return;
    shown_ = state;
    look->SetBaseColor(ColorManager::instance->GetBatteryColorForState(state));
    look->Apply();
}

}  // namespace zk
