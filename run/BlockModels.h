#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <memory>

namespace zk {

class Material;

/// Cylinders and cones stand along y, discs face the camera (axis z), tori lie in the x-z plane.
enum class ModelShape { Box, RoundedBox, Cylinder, Sphere, Disc, Cone, Torus };

/// The block palette: hazards read as hot colours, pickups as cool ones, at phone size.
namespace BlockColors {
inline constexpr Color HAZARD{0.93f, 0.22f, 0.25f};
inline constexpr Color HAZARD_DARK{0.55f, 0.12f, 0.16f};
inline constexpr Color METAL{0.55f, 0.58f, 0.64f};
inline constexpr Color ELECTRIC{0.45f, 0.85f, 1.0f};
inline constexpr Color RING_OFF{0.22f, 0.24f, 0.3f};
inline constexpr Color RING_ON{1.0f, 0.85f, 0.2f};
inline constexpr Color PICKUP{0.3f, 0.95f, 0.55f};
inline constexpr Color PORTAL{0.7f, 0.4f, 1.0f};
inline constexpr Color ARROW_OFF{0.25f, 0.2f, 0.35f};
inline constexpr Color ARROW_ON{1.0f, 1.0f, 1.0f};
}  // namespace BlockColors

/// Gives the object a procedural mesh of `size` (centred on its origin) in a plain colour.
void AddModel(GameObject& object, ModelShape shape, Vec3 size, Color color);
/// The same mesh drawn with a material its owner colours (one shared by every model that uses it).
void AddModel(GameObject& object, ModelShape shape, Vec3 size, std::shared_ptr<Material> material);

/// A child holding the burst `effect` of the characters' effects table, stopped until played.
GameObject* AddBurst(GameObject& parent, std::string name, std::string_view effect);

/// A child at `localPos` with a model and, when `tag` is not empty, a solid box collider of the same size.
GameObject* AddPart(GameObject& parent, std::string name, Vec3 localPos, ModelShape shape, Vec3 size, Color color,
                    std::string_view tag = "Obstacle");

}  // namespace zk
