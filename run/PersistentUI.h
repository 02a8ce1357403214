#pragma once
#include "economy/BatteryState.h"
#include "platform/core/Singleton.h"

namespace zk {

/// The head-up display that outlives scene loads: it owns the run's score and the battery gauge's refresh.
/// The widgets come with the HUD screen; until then the values it would show are kept here.
class PersistentUI : public Singleton<PersistentUI> {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ChangeScore(int _score);
    void ShowGameScore() { shownScore = score; }

    /// The forced charge when one lies in [0, 1], else the real one.
    float GetBatteryLevel() const;
    BatteryState GetBatteryState() const;
    void SetBatteryLevel(float _amount);
    /// Forces a charge as the tutorial and the debug slider do; a value outside [0, 1] releases it.
    void BatteryLevelCheat(float _value);

    int score = 0;
    int shownScore = 0;
    /// Fill amount of the battery gauge.
    float batteryFill = 1.0f;
    float forcedBatteryLevel = 1000.0f;
    RoutineHandle periodicBatteryCheck;

private:
    Routine PeriodicBatteryCheck();
    bool Forced() const { return forcedBatteryLevel >= 0.0f && forcedBatteryLevel <= 1.0f; }
};

}  // namespace zk
