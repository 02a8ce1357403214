/*
 * Adds a turn about z to the electric gate; Setup lets the base class do its part first, then
 * copies spinRate from a source of the same type.
 */
#include "run/SpinningElectricGate.h"

namespace zk {

void SpinningElectricGate::Setup(ObstacleBlock& _block) {
    ElectricGate::Setup(_block);
    if (auto* source = dynamic_cast<SpinningElectricGate*>(&_block)) spinRate = source->spinRate;
}

void SpinningElectricGate::LateUpdate() { transform().Rotate(Vec3(0, 0, spinRate)); }

}  // namespace zk
