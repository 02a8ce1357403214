#pragma once
#include "customisation/CharacterTypes.h"
#include "platform/core/Component.h"

#include <vector>

namespace zk {

class CharacterRig;

/// One platform of the carousel: a roster group's characters evenly spaced on a ring.
class CharacterRotatingPlatform : public Component {
public:
    /// Builds every character's model on the ring, facing out from its centre, with the new marker where due.
    void SetupPlatform();

    /// The platform's turn about the vertical axis, in degrees.
    float rotationPercentage = 0.0f;
    Vec3 startingLocalCenter{0.0f, 0.5f, 0.0f};
    float radius = 1.4f;
    /// Height of the disc's top in the platform's space, where the models' shadows lie.
    float floorHeight = 0.0f;
    /// Angle in degrees of the first character on the ring; 90 puts it on the +z side, where the select screen's camera looks from.
    float offsetAngle = 90.0f;
    std::vector<const CharacterRewardObject*> characters;
    /// The models' rigs, in ring order; the models are children of the platform.
    std::vector<CharacterRig*> characterRigs;
    Prefab newIndicatorPrefab;
};

}  // namespace zk
