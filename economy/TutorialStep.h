#pragma once
#include <cstdint>

namespace zk {

/// How far the guided first run and the screens after it have gone; stored by number.
enum class TutorialStep : int32_t {
    Intro = 0,
    Game = 1,
    Spinner = 2,
    Pinball = 3,
    CharacterSelectStart = 4,
    CharacterSelectEnd = 5,
    Complete = 6,
};

}  // namespace zk
