/*
 * Starts one endless tween on the first enable, whose every step writes a texture offset into the
 * renderer's shared material.
 */
#include "customisation/OffsetScrollOnBeat.h"

#include "platform/core/Tween.h"
#include "platform/render/Renderer.h"

namespace zk {

void OffsetScrollOnBeat::OnEnable() {
    // Enabling again must not stack a second tween.
    if (started_) return;
    started_ = true;
    // Read once, so later tempo changes have no effect. Without a clock: 0.3125 s × 12 = 3.75 s.
    timeToAnimate = (beatSeconds ? beatSeconds() : 30.0f / 96.0f) * 12.0f;
    easeType = Ease::Linear;
    rend = GetComponent<Renderer>();
    if (shaderPropertyName.empty()) shaderPropertyName = "_MainTex";
    Tween::Value(&gameObject(), startPos, endPos, timeToAnimate,
                 [this](Vec2 offset) {
                     if (rend && rend->sharedMaterial()) rend->sharedMaterial()->SetTextureOffset(shaderPropertyName, offset);
                 })
        .SetEase(easeType)
        .SetRepeat(-1);
}

}  // namespace zk
