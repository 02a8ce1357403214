/*
 * Each late update copies the group's alpha, scaled by maxAlpha, into the material and switches
 * the camera off once that alpha reaches zero.
 */
#include "pinball/PrizeBackdrop.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/CanvasGroup.h"

namespace zk {

void PrizeBackdrop::LateUpdate() {
    const float alpha = group ? group->alpha : 0.0f;
    if (prizeCamera && prizeCamera->enabled() != (alpha > 0.0f)) prizeCamera->SetEnabled(alpha > 0.0f);
    if (!material) return;
    Color c = material->color();
    c.a = alpha * maxAlpha;
    material->SetColor(c);
}

}  // namespace zk
