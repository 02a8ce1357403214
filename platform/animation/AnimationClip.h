#pragma once
#include "platform/core/Easing.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace zk {

/// A key of a position, rotation (Euler degrees) or scale channel; `ease` shapes the way into it from the key before.
struct Vec3Key {
    float timeSec = 0;
    Vec3 value{0.0f};
    Ease ease = Ease::Linear;
};

struct VisibilityKey {
    float timeSec = 0;
    bool visible = true;
};

/// Switches the part's renderers to the material its animator knows by this name.
struct MaterialKey {
    float timeSec = 0;
    std::string material;
};

/// What a clip does to one part of a model, named by the part's object. Positions and rotations are
/// offsets from the part's rest pose, scales multiply it, so one clip suits a part wherever it rests.
struct PartTrack {
    std::string target;
    std::vector<Vec3Key> position;
    std::vector<Vec3Key> rotation;
    std::vector<Vec3Key> scale;
    std::vector<VisibilityKey> visible;
    std::vector<MaterialKey> material;
};

/// Keyframed transforms, visibility and materials of a model's parts.
struct AnimationClip {
    std::string name;
    float lengthSec = 1.0f;
    bool loop = false;
    std::vector<PartTrack> tracks;

    /// Where a state that has run `stateTimeSec` reads the clip: wrapped when looping, held at the end otherwise.
    float SampleTime(float stateTimeSec) const;
};

/// The channel's value at `timeSec`; `rest` when it has no keys.
Vec3 SampleKeys(const std::vector<Vec3Key>& keys, float timeSec, const Vec3& rest);
/// Index of the last key at or before `timeSec` (-1 before the first).
template <typename Key>
int KeyAt(const std::vector<Key>& keys, float timeSec) {
    int found = -1;
    for (size_t i = 0; i < keys.size() && keys[i].timeSec <= timeSec; ++i) found = static_cast<int>(i);
    return found;
}

}  // namespace zk
