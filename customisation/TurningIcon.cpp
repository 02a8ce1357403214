/*
 * Steps an image's sprite through a borrowed list of pictures at a fixed rate, looping until
 * `Play` is called again.
 */
#include "customisation/TurningIcon.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

#include <cmath>

namespace zk {

void TurningIcon::Awake() { image_ = gameObject().GetComponent<Image>(); }

void TurningIcon::Play(const std::vector<std::shared_ptr<Texture>>* frames, const std::shared_ptr<Texture>& still) {
    // Only the pointer is kept, so the vector must outlive its use here. An empty list counts as
    // none, which keeps `Update` from dividing by zero.
    frames_ = frames && !frames->empty() ? frames : nullptr;
    timeSec_ = 0.0f;
    shown_ = 0;
    if (!image_) return;
    image_->sprite = frames_ ? frames_->front() : still;
}

void TurningIcon::Update() {
    if (!frames_ || !image_) return;
    // Real time: the spotlight keeps turning while an ad holds the game's time.
    timeSec_ = std::fmod(timeSec_ + Time::unscaledDeltaTime(), static_cast<float>(frames_->size()) / FRAMES_PER_SECOND);
    // With 24 frames a turn lasts 2 s, and 0.5 s shows frame 6. The modulo catches a product
    // rounded up to the frame count.
    const size_t frame = static_cast<size_t>(timeSec_ * FRAMES_PER_SECOND) % frames_->size();
    if (frame == shown_) return;
    shown_ = frame;
    image_->sprite = (*frames_)[frame];
}

}  // namespace zk
