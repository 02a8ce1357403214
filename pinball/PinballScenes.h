#pragma once

namespace zk {

class PinballUI;
class Scene;

/// Registers the scene "Pinball": the table, its screen and the prize panel.
void RegisterPinballScenes();
/// Builds the pinball scene into `scene` and returns its screen.
PinballUI* BuildPinballScene(Scene& scene);

}  // namespace zk
