#include "run/Boost.h"

namespace zk {

void Boost::Setup(ObstacleBlock& _block) {}

}  // namespace zk
