#pragma once
#include <string>

namespace zk {

class Scene;
class Tutorial;

/// Registers the scene "Tutorial", the blocker's block kind, and points the screens' tutorial hooks at the
/// tutorial pointer.
void RegisterTutorialScenes();
/// Builds the guided run into `scene` from the content under `assetsRoot`; null when the tutorial's content is
/// too broken to play (logged), in which case the scene only leads on to "Main".
Tutorial* BuildTutorialScene(Scene& scene, const std::string& assetsRoot);

}  // namespace zk
