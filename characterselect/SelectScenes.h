#pragma once

namespace zk {

class Scene;

/// Registers the scene "CharacterSelect" and adds the rental offer to the shared popup window.
void RegisterSelectScenes();
/// Builds the character select screen into `scene` with the managers it needs when started on its own.
void BuildCharacterSelectScene(Scene& scene);

}  // namespace zk
