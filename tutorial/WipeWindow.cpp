/*
 * Sets a window's width to its mask's width times the fill: 480 at 0.25 gives 120.
 */
#include "tutorial/WipeWindow.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace zk {

void WipeWindow::LateUpdate() {
    if (!mask || !window) return;
    const float width = mask->rectTransform().sizeDelta().x * mask->fillAmount;
    const Vec2 size = window->sizeDelta();
    if (size.x != width) window->SetSizeDelta(Vec2(width, size.y));
}

}  // namespace zk
