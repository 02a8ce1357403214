/*
 * Enabling starts a coroutine that walks the gradient's keys in a loop, and disabling stops it;
 * enabling again begins at the first key.
 */
#include "customisation/GradientColor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"

namespace zk {

void GradientColor::Awake() {
    image = GetComponent<Image>();
    if (!image) Log::Warning("GradientColor on \"{}\": no image to colour", gameObject().name());
}

void GradientColor::OnEnable() {
    if (!image || colorGradient.empty()) return;
    StopCoroutine(mainRoutine);
    mainRoutine = StartCoroutine(ColorRoutine());
}

void GradientColor::OnDisable() {
    StopCoroutine(mainRoutine);
    mainRoutine = {};
    // Stopping the routine does not end a fade already handed to Tween, so it is cancelled
    // separately.
    Tween::Cancel(gameObject());
}

Routine GradientColor::ColorRoutine() {
    // Each cycle begins with a frame's wait, so keys that all last zero seconds cannot spin the frame.
    while (true) {
        co_await NextFrame();
        for (const GradientKey& key : colorGradient.keys()) {
            const float seconds = std::max(0.0f, key.time * timeMultiplier);
            if (seconds <= 0.0f) {
                // A fade still running could overwrite the colour set directly below.
                Tween::Cancel(gameObject());
                image->color = key.color;
                continue;
            }
            Tween::ColorTo(gameObject(), key.color, seconds);
            // The wait matches the fade's length: a key time of 0.5 with a multiplier of 2 takes
            // one second.
            co_await WaitForSeconds(seconds);
        }
    }
}

}  // namespace zk
