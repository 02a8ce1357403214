#pragma once
#include "customisation/ColorPalette.h"
#include "customisation/ColorThemes.h"
#include "economy/BatteryState.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Camera;
class Image;
class Material;
class Text;
class Texture;

/// Owns the battery colour layer and the random theme palette, the fog of the screens and the rarity
/// colours: it recolours the materials, images, texts and cameras handed to it and the scene fog.
/// Materials are watched weakly and images, texts and cameras through handles, so the lists may
/// outlive the scenes that filled them.
class ColorManager : public Singleton<ColorManager> {
public:
    void Awake() override;
    void Start() override;
    /// Becomes `instance` at once, so the builder of the scene that makes the manager can hand it
    /// materials before the scene wakes. False for a second copy (which destroys itself).
    bool ClaimInstance();

    static Color highBatteryColor;
    static Color middleBatteryColor;
    static Color lowBatteryColor;
    /// The coin of a state's colour wherever coins are drawn; universal coins (and any other value) are white.
    static Color CoinColor(BatteryState state);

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
    /// The colour of a rarity tier by its value; white for a value outside `Free` … `Premium`.
    Color RarityColor(int tier) const;

    /// Reads palettes, battery and rarity colours from a themes file; on a damaged or missing file the
    /// colours already set stay (each problem is logged). False when the file gave nothing usable.
    bool LoadThemes(const std::string& path);
    /// The themes file read in Awake; empty reads none. Relative to the assets folder.
    std::string themesFile = "colours/palettes.json";

    std::vector<ColorPalette> colorPalettes;
    int currentPalette = 0;
    Color postiveBattery = highBatteryColor;
    Color neutralBattery = middleBatteryColor;
    Color negativeBattery = lowBatteryColor;
    FogValues gameFog{13, 18};
    FogValues characterSelectFog{6, 10};
    std::array<Color, RARITY_TIER_COUNT> rarityColors{Color(0.75f, 0.78f, 0.82f), Color(0.45f, 0.8f, 0.35f), Color(0.25f, 0.55f, 1.0f),
                                                      Color(0.7f, 0.35f, 0.95f),  Color(1.0f, 0.65f, 0.1f),  Color(1.0f, 0.3f, 0.45f)};

    /// The fog the screens last asked for (linear, distances) and its colour from the palette.
    FogValues fog{13, 18};
    bool fogOn = false;
    Color fogColor{0, 0, 0, 1};
    /// The background colour B of the current theme (the cameras' clear colour).
    Color backgroundColor{0, 0, 0, 1};
    /// What the background gradient adds at its top: the circuit mask colour, dimmed by the charge as the circuit is.
    Color backgroundGlow{0, 0, 0, 1};
    Color batteryColor{1, 1, 1, 1};

    std::vector<std::weak_ptr<Material>> batteryMaterials;
    std::vector<std::weak_ptr<Material>> darkBatteryMaterials;
    std::vector<Ref<Text>> batteryTexts;
    /// The HUD's battery gauge fill.
    Ref<Image> batteryFill;
    std::vector<std::weak_ptr<Material>> obstacleMaterialsMain;
    std::vector<std::weak_ptr<Material>> obstacleMaterialsSecondary;
    std::vector<std::weak_ptr<Material>> obstacleMaterialsTertiary;
    std::vector<Ref<Image>> obstacleImagesMain;
    std::vector<Ref<Image>> obstacleImagesSecondary;
    std::vector<Ref<Image>> obstacleImagesTertiary;
    std::vector<std::weak_ptr<Material>> backgroundMaterials;
    std::vector<Ref<Image>> backgroundImages;
    /// The backdrops' gradient textures, repainted with each palette (`PaintBackgroundGradient`).
    std::vector<std::weak_ptr<Texture>> backgroundGradients;
    /// The background's circuit pattern ("_MaskColor" and "_Color").
    std::weak_ptr<Material> circuitMaterial;
    std::vector<Ref<Camera>> cameraBG;
    /// The charge the HUD shows (forced or real), handed in by the HUD's owner; full charge without one.
    std::function<float()> batteryLevelSource;
};

}  // namespace zk
