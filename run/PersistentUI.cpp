#include "run/PersistentUI.h"

#include "customisation/ColorManager.h"
#include "run/BatteryLevel.h"

namespace zk {

void PersistentUI::Awake() {
    if (!RegisterInstance()) return;
    forcedBatteryLevel = 1000.0f;
}

void PersistentUI::OnEnable() {
    if (instance != this) return;
    StopCoroutine(periodicBatteryCheck);
    periodicBatteryCheck = StartCoroutine(PeriodicBatteryCheck());
}

void PersistentUI::OnDestroy() { score = 0; }

void PersistentUI::ChangeScore(int _score) {
    score = _score;
    shownScore = _score;
}

float PersistentUI::GetBatteryLevel() const { return Forced() ? forcedBatteryLevel : BatteryLevel::GetBatteryLevel(); }

BatteryState PersistentUI::GetBatteryState() const { return BatteryLevel::GetBatteryState(GetBatteryLevel()); }

void PersistentUI::SetBatteryLevel(float _amount) {
    batteryFill = _amount;
    if (ColorManager::instance) ColorManager::instance->ChangeBatteryColors(_amount);
}

void PersistentUI::BatteryLevelCheat(float _value) {
    forcedBatteryLevel = _value;
    batteryFill = _value;
    if (ColorManager::instance) ColorManager::instance->ChangeBatteryColors(forcedBatteryLevel);
}

Routine PersistentUI::PeriodicBatteryCheck() {
    // One routine that loops: a fresh routine every 20 s would cost a heap frame each time.
    while (true) {
        if (!Forced()) SetBatteryLevel(BatteryLevel::GetBatteryLevel());
        co_await WaitForSeconds(20.0f);
    }
}

}  // namespace zk
