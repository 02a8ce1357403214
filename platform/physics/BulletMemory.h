#pragma once
#include <cstddef>

namespace zk {

/// Routes Bullet's allocations through free lists that keep the blocks they are given back, so a
/// warm world allocates nothing per step (Bullet's broadphase trees and solver pools otherwise
/// free and take memory as bodies move). Must run before the first Bullet object is made; later
/// calls do nothing.
void InstallBulletMemory();
/// Fills the free lists so that about `objects` colliders with their bodies and contacts can come and
/// go without a new block: called once a scene is loaded, so a pooled world warms at load time.
void ReserveBulletMemory(size_t objects);

}  // namespace zk
