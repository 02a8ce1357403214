#pragma once

namespace zk {

/// The sound effects the blocks play, by their names in the game's sound table.
enum class BlockSfx { Start_Game, zap, Collect, charge_up, charge_blast, pb_goodPrize };

/// Plays one block sound through the game's audio manager, if one is up (none in bare unit tests).
void PlayBlockSound(BlockSfx sfx, float volume);

}  // namespace zk
