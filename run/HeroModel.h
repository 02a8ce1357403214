#pragma once

namespace zk {

class GameObject;
class Player;
class Scene;
class Transform;
struct RunSceneValues;

/// Layer the background camera alone draws.
inline constexpr int BACKGROUND_LAYER = 8;

/// The procedural looks of the run: the hero as a small battery, its aura and bubble, the cameras,
/// the lane with its lights.
void BuildHeroModel(GameObject& root, float radius);
/// Gives `hero` what every climbing hero has: a body without gravity, the solid sphere, the trigger volume
/// that reports to `player`, the lane's bounds and banking, the glow, and an empty "Character" child
/// (`player.playerCharacter`) for the caller's model.
void BuildHeroBody(GameObject& hero, Player& player, const RunSceneValues& values);
/// A soft glow on the hero object itself: its renderer tells the hero when it leaves every camera's view.
void BuildHeroGlow(GameObject& hero, float radius);
void BuildMagnetAuraModel(GameObject& root, float radius);
void BuildShieldBubbleModel(GameObject& root, float radius);
void BuildRunCameras(GameObject& mainCamera, GameObject& backgroundCamera);
/// The camera rig with its `CameraMovement`, the main and background cameras and the poses from `values`.
GameObject* BuildCameraRig(Scene& scene, const RunSceneValues& values);
/// The sun, the ambient light and the lane's rails and back plate (riding up with the camera rig); answers the lane.
GameObject* BuildRunWorld(Scene& scene, GameObject& rig, float xBound);
/// The climb's moving backdrop: a circuit over the back plate that glows to the battery's rhythm and scrolls as the
/// camera climbs, riding with `lane`, and a far wall of panels that grows behind the climb (`hero` is the one it grows for).
void BuildRunBackdrop(Scene& scene, GameObject& rig, GameObject& lane, Transform& hero, const RunSceneValues& values);

}  // namespace zk
