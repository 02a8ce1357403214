#pragma once

namespace zk {

class GameObject;

/// The colour theme's gradient behind a scene: the palette's circuit colour glowing down from the top of the view and a
/// shade darkening its foot, on two quads the camera carries `distance` ahead of it on `layer`. Neither is fogged, so
/// the gradient shows through the run's fog; the glow takes each new palette's colour through `ColorManager`.
void BuildBackgroundGradient(GameObject& camera, float distance, int layer);

}  // namespace zk
