#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"

namespace zk {

namespace {

// Every selectable asks every frame: the groups are looked up by their object in a list sorted by
// object, rebuilt only when a group comes or goes (panels are built once, so a run rebuilds it never).
std::vector<const CanvasGroup*>& LiveGroups() {
    static std::vector<const CanvasGroup*> groups;
    return groups;
}

struct ByObject {
    const GameObject* object;
    const CanvasGroup* group;
};
std::vector<ByObject>& SortedGroups() {
    static std::vector<ByObject> sorted;
    return sorted;
}
bool sortedStale = true;

const CanvasGroup* GroupOn(const GameObject& object) {
    auto& sorted = SortedGroups();
    if (sortedStale) {
        sortedStale = false;
        sorted.clear();
        for (const CanvasGroup* g : LiveGroups()) sorted.push_back({&g->gameObject(), g});
        std::stable_sort(sorted.begin(), sorted.end(), [](const ByObject& a, const ByObject& b) { return std::less<>()(a.object, b.object); });
    }
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), &object,
                                     [](const ByObject& e, const GameObject* o) { return std::less<>()(e.object, o); });
    return it != sorted.end() && it->object == &object ? it->group : nullptr;
}

}  // namespace

CanvasGroup::CanvasGroup() {
    LiveGroups().push_back(this);
    sortedStale = true;
}

CanvasGroup::~CanvasGroup() {
    auto& groups = LiveGroups();
    groups.erase(std::find(groups.begin(), groups.end(), this));
    sortedStale = true;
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
