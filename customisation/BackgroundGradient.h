#pragma once
#include "platform/core/Math.h"

namespace zk {

class GameObject;
class Texture;

/// The colour theme's gradient behind a scene, on one opaque quad the camera carries `distance` ahead of it on `layer`:
/// the background colour in the view's middle, the palette's circuit colour glowing down from the top and a shade
/// darkening the foot. It is unfogged, so it shows through the run's fog, and `ColorManager` repaints it with each
/// palette.
void BuildBackgroundGradient(GameObject& camera, float distance, int layer);

/// Paints a gradient texture, bottom row to top, from `background` and the `glow` added at the top.
void PaintBackgroundGradient(Texture& texture, const Color& background, const Color& glow);

}  // namespace zk
