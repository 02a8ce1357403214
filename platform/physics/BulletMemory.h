#pragma once

namespace zk {

/// Routes Bullet's allocations through free lists that keep the blocks they are given back, so a
/// warm world allocates nothing per step (Bullet's broadphase trees and solver pools otherwise
/// free and take memory as bodies move). Must run before the first Bullet object is made; later
/// calls do nothing.
void InstallBulletMemory();

}  // namespace zk
