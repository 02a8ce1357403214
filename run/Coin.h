#pragma once
#include "economy/Currency.h"
#include "run/ObstacleBlock.h"

namespace zk {

/// A spinning coin: taken by the hero it pays one coin (two with the "Gentleman" accessory) of the
/// battery state's colour; the hero's magnet aura pulls it in.
class Coin : public ObstacleBlock {
public:
    /// Highest pull speed of the magnet aura, in units per second.
    static constexpr float MAGNET_PULL_SPEED = 15.0f;

    /// The amount to pay, built at pickup.
    Currency currencyValue;
    float spinRate = 1.0f;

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
};

}  // namespace zk
