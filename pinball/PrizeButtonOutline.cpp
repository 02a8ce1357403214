/*
 * Loops one of two tweens on an outline image, a scale pulse or an alpha blink. Play calls Stop
 * first, which cancels the running tween and restores scale 1 and alpha 1, so a switch does not
 * start from a half-finished pose; numbers other than 0 and 1 return false.
 */
#include "pinball/PrizeButtonOutline.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"

namespace zk {

void PrizeButtonOutline::SetShown(bool shown) {
    if (!shown) Stop();
    if (outline) outline->gameObject().SetActive(shown);
}

bool PrizeButtonOutline::Play(int number) {
    if (!outline || number < 0 || number >= ANIMATION_COUNT) return false;
    Stop();
    GameObject& target = outline->gameObject();
    target.SetActive(true);
    if (number == PULSE)
        Tween::Scale(target, Vec3(1.08f, 1.08f, 1), 0.45f).SetEase(Ease::InOutSine).SetRepeat(-1).SetPingPong();
    else
        Tween::Value(&target, 1.0f, 0.25f, 0.35f, [this](float a) { outline->color.a = a; }).SetRepeat(-1).SetPingPong();
    playing_ = number;
    return true;
}

void PrizeButtonOutline::Stop() {
    playing_ = -1;
    if (!outline) return;
    Tween::Cancel(outline->gameObject());
    outline->gameObject().transform().SetLocalScale(Vec3(1));
    outline->color.a = 1.0f;
}

}  // namespace zk
