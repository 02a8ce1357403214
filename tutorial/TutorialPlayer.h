#pragma once
#include "run/Player.h"

#include <vector>

namespace zk {

class Rigidbody;
class Tutorial;

/// The hero of the guided run: a drag hand falls away at the first touch, the score drives the tutorial's stages,
/// it sinks slowly when released, and a death puts it back at the last safe height after a second.
class TutorialPlayer : public Player {
public:
    Tutorial* tutorial = nullptr;
    /// Safe scores in ascending order where the hero may be put back.
    std::vector<float> tutorialSafeSpots;
    bool deathByCamera = false;
    /// The hint shown under the finger before the first touch.
    GameObject* tutorialAnimation = nullptr;
    /// The drag hand's sway before the first touch.
    GameObject* dragAnimation = nullptr;
    Rigidbody* dragHand = nullptr;

    void OnBecameInvisible() override;
    void Update() override;
    void HoldUpdate() override;
    void StartGame() override;
    Routine GameOver() override;
    Routine ContinueRunRoutine() override;
    /// The guided run is over: the best and the tutorial step are kept.
    void OnTutorialEnd();

    /// The height the hero is put back at for the current score.
    float SafeHeight() const;

private:
    void DropDragHand();
};

}  // namespace zk
