/*
 * Subscribes once to the click of the button on the same object and plays the chosen sound for
 * each click.
 */
#include "shell/SFXOnSelect.h"

namespace zk {

void SFXOnSelect::Awake() { Follow(); }

void SFXOnSelect::Start() { Follow(); }

void SFXOnSelect::Follow() {
    // Awake and Start both come here; a second subscription would play the sound twice.
    if (button_) return;
    button_ = GetComponent<Button>();
    if (Button* button = button_.get()) button->OnClick.Add([this] { OnSelect(); }, this);
}

void SFXOnSelect::OnDestroy() {
    if (Button* button = button_.get()) button->OnClick.RemoveOwner(this);
    button_ = nullptr;
}

void SFXOnSelect::OnSelect() {
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(sfx, CLICK_VOLUME);
}

}  // namespace zk
