#include "run/HeroModel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace zk {

void BuildHeroModel(GameObject& root, float radius) {}
void BuildMagnetAuraModel(GameObject& root, float radius) {}
void BuildShieldBubbleModel(GameObject& root, float radius) {}
void BuildRunCameras(GameObject& mainCamera, GameObject& backgroundCamera) {}
void BuildRunWorld(Scene& scene) {}

}  // namespace zk
