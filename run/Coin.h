#pragma once
#include "economy/Currency.h"
#include "run/ObstacleBlock.h"

#include <array>
#include <limits>
#include <memory>
#include <string_view>

namespace zk {

class Material;

/// A spinning coin: taken by the hero it pays one coin (two with the "Gentleman" accessory) of the
/// battery state's colour; the hero's magnet aura pulls it in.
class Coin : public ObstacleBlock {
public:
    /// Highest pull speed of the magnet aura, in units per second.
    static constexpr float MAGNET_PULL_SPEED = 15.0f;

    /// The amount to pay, built at pickup.
    Currency currencyValue;
    float spinRate = 1.0f;
    /// The child that carries the disc and spins; a coin without one spins whole.
    static constexpr std::string_view FACE = "Face";

    /// Called once when the coin is made: its look joins the battery colour layer.
    void Awake() override;
    /// Called each time the coin becomes active: a random start angle.
    void OnEnable() override;
    /// Called every frame after physics, before rendering: the frame's turn.
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    /// The magnet pull, once per physics step while the aura overlaps the coin.
    void OnTriggerStay(Collider& other) override;

    /// The accessory whose wearer earns double coins, by its label: its shown name differs per language.
    static constexpr const char* BONUS_ACCESSORY_LABEL = "gentleman";

    /// Coins a pickup pays: 2 while the hero's rig wears the "Gentleman" accessory, else 1.
    static int PickupAmount();

    /// The one material of every coin in the world. It is a battery material, so the coins always show the
    /// colour of the state that pays them and change with it, in the middle of a run too.
    static std::shared_ptr<Material> SharedMaterial();
    /// Puts the coin material on the colour manager's battery layer (once) and gives it the current colour.
    static void FollowBatteryColours();
    /// The emblem the coin shows now; null while the colour-blind mode is off.
    const GameObject* ShownEmblem() const;

private:
    /// In the colour-blind mode: the emblem of the paying state through the coin, made on first need.
    void ShowEmblem();
    GameObject& Face();
    GameObject* face_ = nullptr;
    std::array<GameObject*, 3> emblems_{};
    /// The frame's turn for `turnRate_`, made again only when `spinRate` changes.
    Quat turn_{1, 0, 0, 0};
    float turnRate_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace zk
