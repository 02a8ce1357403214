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

/// The step's name as analytics and the run report write it.
inline const char* TutorialStepName(TutorialStep step) {
    switch (step) {
        case TutorialStep::Intro: return "Intro";
        case TutorialStep::Game: return "Game";
        case TutorialStep::Spinner: return "Spinner";
        case TutorialStep::Pinball: return "Pinball";
        case TutorialStep::CharacterSelectStart: return "CharacterSelectStart";
        case TutorialStep::CharacterSelectEnd: return "CharacterSelectEnd";
        case TutorialStep::Complete: return "Complete";
    }
    return "Unknown";
}

}  // namespace zk
