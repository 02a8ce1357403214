#pragma once
#include "platform/core/Singleton.h"

namespace zk {

/// The menu of the scene "Main" before a run: its panels come with the start screen; until then the
/// first touch on the menu starts the run.
class StartScreen : public SceneInstance<StartScreen> {
public:
    void Awake() override { RegisterInstance(); }
    void Update() override;

    /// Hides the menu and flies the camera to the first running pose, which starts the run.
    void StartGame();

    bool shown = true;
};

}  // namespace zk
