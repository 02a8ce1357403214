#include "shell/SFXOnSelect.h"

namespace zk {

void SFXOnSelect::OnSelect() {
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(sfx, CLICK_VOLUME);
}

}  // namespace zk
