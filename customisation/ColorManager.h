#pragma once
#include "economy/BatteryState.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

#include <functional>
#include <memory>
#include <vector>

namespace zk {

class Camera;
class Material;

struct ColorPalette {
    /// Main, secondary and tertiary obstacle colours.
    std::vector<Color> obstacleColors;
    /// Background, circuit mask, circuit lines.
    std::vector<Color> backgroundColors;
};

struct FogValues {
    float fogStartDistance = 0;
    float fogEndDistance = 0;
};

/// Owns the battery colour layer and the random theme palette, and the fog of the screens: it recolours
/// the materials and cameras handed to it and the scene fog.
class ColorManager : public Singleton<ColorManager> {
public:
    void Awake() override;
    void Start() override;

    static Color highBatteryColor;
    static Color middleBatteryColor;
    static Color lowBatteryColor;

    Color GetBatteryColorForState(BatteryState state) const;
    Color GetBatteryColor(float batteryLevel) const;
    Color GetBatteryColor() const;

    void ChangeBatteryColors();
    void ChangeBatteryColors(float forcedLevel);
    void ChangeBatteryColors(BatteryState _color);
    void ChangeThemedColors();
    void ChangeThemedColors(int _palette);
    void SetFog(const FogValues& _fogValues);
    /// Whether the scene fog is on is the screens' decision; the renderer follows `fogOn`.
    void SetFogOn(bool on);
    void SetBackgroundCamera(Camera* _camera);

    const ColorPalette& CurrentPalette() const;

    std::vector<ColorPalette> colorPalettes;
    int currentPalette = 0;
    Color postiveBattery = highBatteryColor;
    Color neutralBattery = middleBatteryColor;
    Color negativeBattery = lowBatteryColor;
    FogValues gameFog{13, 18};
    FogValues characterSelectFog{6, 10};

    /// The fog the screens last asked for (linear, distances) and its colour from the palette.
    FogValues fog{13, 18};
    bool fogOn = false;
    Color fogColor{0, 0, 0, 1};
    /// The background colour B of the current theme (the cameras' clear colour).
    Color backgroundColor{0, 0, 0, 1};
    Color batteryColor{1, 1, 1, 1};

    std::vector<std::shared_ptr<Material>> batteryMaterials;
    std::vector<std::shared_ptr<Material>> darkBatteryMaterials;
    std::vector<std::shared_ptr<Material>> obstacleMaterialsMain;
    std::vector<std::shared_ptr<Material>> obstacleMaterialsSecondary;
    std::vector<std::shared_ptr<Material>> obstacleMaterialsTertiary;
    std::vector<std::shared_ptr<Material>> backgroundMaterials;
    std::vector<Camera*> cameraBG;
    /// The charge the HUD shows (forced or real), handed in by the HUD's owner; full charge without one.
    std::function<float()> batteryLevelSource;
};

}  // namespace zk
