/*
 * Populate lends the context to OnPopulate through context_ and clears it afterwards, so ToScreen
 * keeps world depth during a world-space draw and otherwise flattens z to 0.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace zk {

void Graphic::Awake() { Rt(); }

RectTransform& Graphic::Rt() const {
    if (!rect_) rect_ = &RectOf(gameObject());
    return *rect_;
}

void Graphic::Populate(UiDrawList& list, const UiDrawContext& context) {
    context_ = &context;
    OnPopulate(list, context);
    context_ = nullptr;
}

Vec3 Graphic::ToScreen(Vec2 localPos) const {
    const Vec3 p = transform().TransformPoint({localPos.x, localPos.y, 0});
    if (context_ && context_->world) return p;
    return {p.x, p.y, 0};
}

}  // namespace zk
