#pragma once

namespace zk {

class GameObject;
class LoadingManager;
class QuillorySplash;
class Scene;

/// Registers the boot scenes "SaveOnly", "InitialLoad" and "QuillorySplash".
void RegisterShellScenes();
/// The first scene of every launch.
inline constexpr const char* BOOT_SCENE = "SaveOnly";

/// Builds the persistent canvas (title, loading screen, mini-load overlay, glitch strip camera) with its manager.
LoadingManager* BuildLoadingCanvas(Scene& scene);
/// Builds the splash screen with its consent page.
QuillorySplash* BuildSplash(Scene& scene);

}  // namespace zk
