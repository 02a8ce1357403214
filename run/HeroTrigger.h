#pragma once
#include "platform/core/Component.h"

namespace zk {

class Player;

/// Sits on the hero's trigger volume (a child with a kinematic body of its own) and hands its overlaps
/// to the hero, so portals and shield breaks are seen once, whatever the solid collider is doing.
class HeroTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    Player* player = nullptr;
};

}  // namespace zk
