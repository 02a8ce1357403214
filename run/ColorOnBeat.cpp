/*
 * Swings a material's emission back and forth between two colours. The colours are taken when the
 * component is enabled and again whenever a character is selected. Update starts one tween per
 * period and flips the direction, so a full swing there and back takes two periods.
 */
#include "run/ColorOnBeat.h"

#include "customisation/CharacterManager.h"
#include "customisation/ColorManager.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/render/Material.h"
#include "run/PersistentUI.h"

namespace zk {

void ColorOnBeat::OnEnable() {
    CharacterManager::OnCharacterSelected.Add([this](const CharacterRewardObject& c) { OnCharacterSelected(c); }, this);
    if (CharacterManager::instance && CharacterManager::instance->currentCharacterObject)
        OnCharacterSelected(*CharacterManager::instance->currentCharacterObject);
    else if (ColorManager::instance)
        fullBeatColor = ColorManager::instance->GetBatteryColor();
    // The rate is chosen on the first enable only, so a later change of battery state alters the
    // colours but not the tempo. Without a PersistentUI at that moment the default rate stays.
    if (rateSet_) return;
    rateSet_ = true;
    if (!PersistentUI::instance) return;
    switch (PersistentUI::instance->GetBatteryState()) {
        case BatteryState::Green: frequency = 1.0f, restTime = 0.5f; break;
        case BatteryState::Yellow: frequency = 2.0f, restTime = 1.0f; break;
        case BatteryState::Red: frequency = 3.0f, restTime = 1.5f; break;
        default: break;
    }
}

void ColorOnBeat::OnDisable() { CharacterManager::OnCharacterSelected.RemoveOwner(this); }

void ColorOnBeat::OnCharacterSelected(const CharacterRewardObject&) {
    if (!ColorManager::instance) return;
    const float charge = PersistentUI::instance ? PersistentUI::instance->GetBatteryLevel() : 1.0f;
    const auto& colors = ColorManager::instance->CurrentPalette().obstacleColors;
    if (!colors.empty()) {
        const Color c = colors.front();
        // A charge of 1 keeps the palette colour, 0.5 scales it by 0.85 and 0 by 0.7, alpha
        // included.
        const float k = 0.7f + 0.3f * charge;
        halfBeatColor = Color(c.r * k, c.g * k, c.b * k, c.a * k);
    }
    fullBeatColor = ColorManager::instance->GetBatteryColor();
}

void ColorOnBeat::Update() {
    timer += Time::deltaTime();
    if (timer < frequency) return;
    timer = 0;
    const Color from = forward ? halfBeatColor : fullBeatColor;
    const Color to = forward ? fullBeatColor : halfBeatColor;
    Material* material = tweenMat.get();
    // The tween fills what the rest leaves of the period: on Yellow, 2 s less 1 s gives a 1 s fade
    // and then a 1 s hold.
    Tween::Value(&gameObject(), from, to, std::max(0.0f, frequency - restTime), [material](Color c) {
        if (material) material->SetColor("_EmissionColor", c);
    }).SetEase(forward ? Ease::InSine : Ease::OutSine);
    forward = !forward;
}

}  // namespace zk
