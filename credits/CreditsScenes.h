#pragma once
#include <string>

namespace zk {

class CreditsController;
class Scene;

/// Registers the scene "Credits": the credit lines as blocks on a climb of their own.
void RegisterCreditsScenes();
/// Builds the credits into `scene` from the content under `assetsRoot`.
CreditsController* BuildCreditsScene(Scene& scene, const std::string& assetsRoot);

}  // namespace zk
