#pragma once
#include "credits/CreditsContent.h"
#include "platform/core/Singleton.h"

#include <vector>

namespace zk {

class Button;
class CreditsChunk;
class CreditsPlayer;

/// Prepares the credits climb when the scene starts (theme, title off, the run camera, fog) and ends it once
/// the hero has passed the last line.
class CreditsController : public SceneInstance<CreditsController> {
public:
    CreditsPlayer* player = nullptr;
    /// Presses back to "Main"; the back key's target while the credits play.
    Button* backButton = nullptr;
    CreditsContent content;
    std::vector<CreditsChunk*> chunks;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool enabledOnce_ = false;
};

}  // namespace zk
