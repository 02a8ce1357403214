#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"

namespace zk {

namespace {

// Every selectable asks every frame, and the groups are few: scanning them is far cheaper than casting every
// component of every ancestor.
std::vector<const CanvasGroup*>& LiveGroups() {
    static std::vector<const CanvasGroup*> groups;
    return groups;
}

const CanvasGroup* GroupOn(const GameObject& object) {
    for (const CanvasGroup* g : LiveGroups())
        if (&g->gameObject() == &object) return g;
    return nullptr;
}

}  // namespace

CanvasGroup::CanvasGroup() { LiveGroups().push_back(this); }

CanvasGroup::~CanvasGroup() {
    auto& groups = LiveGroups();
    groups.erase(std::find(groups.begin(), groups.end(), this));
}

CanvasGroup::Effective CanvasGroup::For(const GameObject& object) {
    Effective e;
    if (LiveGroups().empty()) return e;
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = GroupOn(*o);
        if (!g || !g->enabled()) continue;
        e.alpha *= g->alpha;
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return e;
}

}  // namespace zk
