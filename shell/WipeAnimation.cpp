/*
 * Moves the mask's fill amount with one tween at a time: FillTo cancels the tween on the mask's
 * object before it starts the next. ChangeText chains two, as the end of the hiding tween sets the
 * label and starts the reveal.
 */
#include "shell/WipeAnimation.h"

#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "shell/LanguageText.h"

namespace zk {

void WipeAnimation::FillTo(float target, float seconds, float delay, std::function<void()> done) {
    if (!maskedImage) {
        Log::Warning("WipeAnimation '{}' has no mask to fill.", name());
        // Without a mask the callback still runs, so ChangeText still sets its label.
        if (done) done();
        return;
    }
    Image* mask = maskedImage;
    Tween::Cancel(mask->gameObject());
    auto tween = Tween::Value(&mask->gameObject(), mask->fillAmount, target, seconds, [mask](float v) { mask->fillAmount = v; });
    tween.SetDelay(delay);
    if (done) tween.SetOnComplete(std::move(done));
}

void WipeAnimation::Wipe(float delay) { FillTo(1.0f, animationTime, delay, nullptr); }

void WipeAnimation::Unwipe() { FillTo(0.0f, animationTime / 2.0f, 0.0f, nullptr); }

void WipeAnimation::ChangeText(const std::string& text) {
    FillTo(0.0f, animationTime / 2.0f, 0.0f, [this, text] {
        if (textComponent) textComponent->SetLabel(text);
        Wipe(animationTime / 2.0f);
    });
}

}  // namespace zk
