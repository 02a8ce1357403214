#pragma once
#include "platform/core/Math.h"

#include <array>
#include <memory>

namespace zk {

class GameObject;
class Material;
class Mesh;
class Texture;

/// The procedural looks of the prize panel: the coin, the stand-in prize box and the track picture.
namespace PrizeModels {

/// A thick coin standing upright, facing the camera (its faces along z).
std::shared_ptr<Mesh> CoinMesh();
/// Coin looks: green, yellow, red, universal.
std::array<std::shared_ptr<Material>, 4> CoinMaterials();
/// A gift box with a ribbon of the rarity colour, for rewards whose model cannot be built.
GameObject* BuildPrizeBox(GameObject& parent, Color ribbon);
/// A record with a note on its label, the picture of every music track.
std::shared_ptr<Texture> TrackSprite();

}  // namespace PrizeModels

}  // namespace zk
