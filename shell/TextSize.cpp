/*
 * Turns the stored text size percentage into one of the offered scales and hands that scale to the
 * running interface system.
 */
#include "shell/TextSize.h"

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace zk {

namespace {

// Rounds to a whole percentage, so 1.25 gives 125; storing and matching both go through here and
// so meet on the same number.
int PercentOf(float scale) { return static_cast<int>(std::lround(scale * 100.0f)); }

}  // namespace

int TextSize::Choice() {
    const int stored = Prefs::GetInt(PREF_KEY, PercentOf(SCALES[0]));
    for (size_t i = 0; i < SCALES.size(); ++i)
        if (PercentOf(SCALES[i]) == stored) return static_cast<int>(i);
    Log::Warning("The text size {}% is not one the settings offer; the normal size is used.", stored);
    return 0;
}

float TextSize::Scale() { return SCALES[static_cast<size_t>(Choice())]; }

void TextSize::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(SCALES.size())) {
        Log::Warning("There is no text size {}; the choice stays as it was.", index);
        return;
    }
    Prefs::SetInt(PREF_KEY, PercentOf(SCALES[static_cast<size_t>(index)]));
    Apply();
}

void TextSize::Apply() {
    // Without a running interface system nothing is applied, but the stored choice waits for the
    // next call.
    if (UiSystem* ui = UiSystem::current()) ui->SetTextScale(Scale());
}

}  // namespace zk
