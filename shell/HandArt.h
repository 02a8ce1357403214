#pragma once
#include <memory>

namespace zk {

class Texture;

/// The tutorial's pictures, drawn once in code: a pointing hand (index finger up, its tip at the top centre)
/// and the soft ring the tip leaves when it taps.
const std::shared_ptr<Texture>& PointingHandTexture();
const std::shared_ptr<Texture>& TapDotTexture();

/// Where the fingertip lies in the hand picture, as a fraction of its width and height from the bottom-left.
inline constexpr float HAND_TIP_U = 0.42f;
inline constexpr float HAND_TIP_V = 0.97f;

}  // namespace zk
