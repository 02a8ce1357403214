#pragma once
#include "app/Options.h"

namespace zk {

/// Registers every scene of the game with the scene manager.
void RegisterGameScenes();
/// The scene a normal start begins in.
const char* BootSceneName();
/// Runs the game with these options; returns the process exit code.
int RunGame(const AppOptions& given);

}  // namespace zk
