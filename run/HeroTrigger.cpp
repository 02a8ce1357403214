/*
 * Passes trigger overlaps on to the hero, ignoring them without one.
 */
#include "run/HeroTrigger.h"

#include "run/Player.h"

namespace zk {

void HeroTrigger::OnTriggerEnter(Collider& other) {
    if (player) player->TriggerEntered(other);
}

}  // namespace zk
