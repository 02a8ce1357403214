#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace zk {

class CharacterRewardObject;
class Material;

/// A glow that breathes on a material's emission: from the palette's first obstacle colour, dimmed by
/// the charge, to the battery colour and back, faster on a full battery and slower on a low one.
class ColorOnBeat : public Component {
public:
    Color halfBeatColor{1, 1, 1, 1};
    Color fullBeatColor{1, 1, 1, 1};
    std::shared_ptr<Material> tweenMat;
    /// Seconds between two swells, and the part of it the glow rests.
    float frequency = 1.0f;
    float restTime = 0.5f;
    float timer = 0;
    bool forward = true;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Takes the glow's two colours from the palette and the battery.
    void OnCharacterSelected(const CharacterRewardObject& selected);

private:
    bool rateSet_ = false;
};

}  // namespace zk
