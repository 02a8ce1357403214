/*
 * Keeps active_ on the listener enabled last, clearing it when that one is disabled or destroyed.
 */
#include "platform/audio/AudioListener.h"

namespace zk {

AudioListener::~AudioListener() {
    if (active_ == this) active_ = nullptr;
}

void AudioListener::OnEnable() { active_ = this; }

void AudioListener::OnDisable() {
    if (active_ == this) active_ = nullptr;
}

}  // namespace zk
