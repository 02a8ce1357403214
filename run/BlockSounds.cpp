/*
 * Accepts a block sound request and does nothing with it.
 */
#include "run/BlockSounds.h"

namespace zk {

void PlayBlockSound(BlockSfx sfx, float volume) {}

}  // namespace zk
