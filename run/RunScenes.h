#pragma once
#include <string>

namespace zk {

class Scene;

/// Registers the scene "Main": lane, lights, camera rig, fog, hero, obstacle sheets and the run's flow.
void RegisterRunScenes();
/// Builds the run into `scene` from the content under `assetsRoot`; false (logged) on broken content,
/// in which case nothing of the run is built.
bool BuildRunScene(Scene& scene, const std::string& assetsRoot);

}  // namespace zk
