#pragma once
#include "economy/RewardTypes.h"
#include "platform/core/MeshData.h"

#include <memory>

namespace zk {

class Material;
class Mesh;

/// Depth of the floor's front face in the table's space: the balls roll in z = 0 and their shadows fall here.
inline constexpr float TABLE_FLOOR_FACE_Z = 0.45f;

/// The table's procedural meshes and the materials shared between repeated pieces.
struct PinballModels {
    float ballRadius = 0.35f;
    std::shared_ptr<Mesh> ball;
    std::shared_ptr<Mesh> unitBox;
    std::shared_ptr<Mesh> unitCylinder;
    std::shared_ptr<Mesh> ring;
    std::shared_ptr<Mesh> fillDisc;
    std::shared_ptr<Mesh> coinIcon, characterIcon, skinIcon, accessoryIcon, trackIcon;
    std::shared_ptr<Material> ballMaterial;
    /// The see-through shell of a ball that carries a character.
    std::shared_ptr<Material> bubbleMaterial;
    std::shared_ptr<Material> bumperMaterial;
    std::shared_ptr<Material> fillMaterial;
    std::shared_ptr<Material> postMaterial;
    std::shared_ptr<Material> flipperMaterial;
    std::shared_ptr<Material> metalMaterial;

    static std::shared_ptr<const PinballModels> Make(float ballRadius);
    /// The icon shape of a prize kind.
    std::shared_ptr<Mesh> IconFor(RewardType type) const;
    /// A flipper outline: round base at the origin, tapering to a round tip along +x.
    static MeshData Flipper(float length, float baseRadius, float tipRadius, float depth);
};

}  // namespace zk
