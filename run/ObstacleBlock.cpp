/*
 * Gives block kinds without parameters a Setup that does nothing.
 */
#include "run/ObstacleBlock.h"

namespace zk {

void ObstacleBlock::Setup(ObstacleBlock& _block) {}

}  // namespace zk
