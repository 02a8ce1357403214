#pragma once

namespace zk {

class GameObject;
class Scene;

/// The procedural looks of the run: the hero as a small battery, its aura and bubble, the cameras,
/// the lane with its lights.
void BuildHeroModel(GameObject& root, float radius);
void BuildMagnetAuraModel(GameObject& root, float radius);
void BuildShieldBubbleModel(GameObject& root, float radius);
void BuildRunCameras(GameObject& mainCamera, GameObject& backgroundCamera);
void BuildRunWorld(Scene& scene);

}  // namespace zk
