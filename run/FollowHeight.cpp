/*
 * Copies the target's height, scaled by share, onto this object every late update.
 */
#include "run/FollowHeight.h"

namespace zk {

void FollowHeight::LateUpdate() {
    if (!target) return;
    Vec3 p = transform().position();
    p.y = target->transform().position().y * share;
    transform().SetPosition(p);
}

}  // namespace zk
