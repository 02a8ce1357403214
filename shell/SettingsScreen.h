#pragma once

namespace zk {

class Scene;
class SettingsUI;

/// Builds the settings screen's canvas (hidden until opened) into the scene.
SettingsUI* BuildSettingsScreen(Scene& scene);

}  // namespace zk
