#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace zk {

CanvasGroup::Effective CanvasGroup::For(const GameObject& object) {
    Effective e;
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        e.alpha *= g->alpha;
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return e;
}

}  // namespace zk
