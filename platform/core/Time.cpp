/*
 * Advances real time by the raw step and game time by that step times `timeScale`.
 */
#include "platform/core/Time.h"

namespace zk {

void Time::BeginFrame(float realDtSec) {
    state.unscaledDeltaTime = realDtSec;
    state.deltaTime = realDtSec * state.timeScale;
    state.unscaledTime += realDtSec;
    state.time += state.deltaTime;
    ++state.frameCount;
}

// Also restores a time scale of 1.
void Time::Reset() { state = TimeState{}; }

}  // namespace zk
