#pragma once
#include <string>

namespace zk {

class GameObject;
class Scene;
struct RunSceneValues;

/// Registers the scene "Main": lane, lights, camera rig, fog, hero, obstacle sheets and the run's flow.
void RegisterRunScenes();
/// Builds the run into `scene` from the content under `assetsRoot`; false (logged) on broken content,
/// in which case nothing of the run is built.
bool BuildRunScene(Scene& scene, const std::string& assetsRoot);
/// The long-lived managers a climb needs, made when the boot has not (a scene started on its own), and the
/// physics layers of a boosting or shielded hero.
void EnsureRunManagers(Scene& scene, const RunSceneValues& values);
/// The model of a live obstacle sheet: one pooled block model per block category.
void BuildLiveSheet(GameObject& root);

}  // namespace zk
