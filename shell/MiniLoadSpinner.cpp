#include "shell/MiniLoadSpinner.h"

#include "platform/core/Time.h"

namespace zk {

void MiniLoadSpinner::Update() {
    Vec3 euler = transform().localEulerAngles();
    // Real time: the spinner turns while an ad holds the game's time at zero.
    euler.z += degreesPerSecond * Time::unscaledDeltaTime();
    transform().SetLocalEulerAngles(euler);
}

}  // namespace zk
