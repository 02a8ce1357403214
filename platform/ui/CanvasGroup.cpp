/*
 * Combines the alpha and touch settings of the canvas groups at and above an object. The nearest
 * group is found by climbing the parents and searching a list sorted by object address, and each
 * group then leads to the next one above it. Links cache the found group with a structure version;
 * creating or destroying a group raises that version, so a stale pointer is looked up again before
 * it is used.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"

namespace zk {

namespace {

// Groups are looked up by their object in a list sorted by object, rebuilt only when a group comes or goes
// (panels are built once, so a run rebuilds it never).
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
// Grows when a group comes or goes; with the hierarchy's version it says when a Link must look again.
uint64_t groupsVersion = 0;

uint64_t StructureVersion() { return groupsVersion + GameObject::hierarchyVersion(); }

const CanvasGroup* GroupOn(const GameObject& object) {
    auto& sorted = SortedGroups();
    if (sortedStale) {
        sortedStale = false;
        sorted.clear();
        for (const CanvasGroup* g : LiveGroups()) sorted.push_back({&g->gameObject(), g});
        // std::less orders unrelated pointers reliably, which a plain < does not promise. The
        // stable sort keeps two groups on one object in creation order, so the search finds the
        // older.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const ByObject& a, const ByObject& b) { return std::less<>()(a.object, b.object); });
    }
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), &object,
                                     [](const ByObject& e, const GameObject* o) { return std::less<>()(e.object, o); });
    return it != sorted.end() && it->object == &object ? it->group : nullptr;
}

const CanvasGroup* NearestAtOrAbove(const GameObject* object) {
    if (LiveGroups().empty()) return nullptr;
    for (const GameObject* o = object; o; o = o->parent())
        if (const CanvasGroup* g = GroupOn(*o)) return g;
    return nullptr;
}

}  // namespace

CanvasGroup::CanvasGroup() {
    LiveGroups().push_back(this);
    sortedStale = true;
    ++groupsVersion;
}

CanvasGroup::~CanvasGroup() {
    auto& groups = LiveGroups();
    groups.erase(std::find(groups.begin(), groups.end(), this));
    sortedStale = true;
    ++groupsVersion;
}

CanvasGroup::Effective CanvasGroup::For(const GameObject& object) { return Combine(NearestAtOrAbove(&object)); }

// The object is not part of what is cached, so one Link must serve one object. The initial `seen_`
// forces a lookup on the first call.
CanvasGroup::Effective CanvasGroup::Link::For(const GameObject& object) {
    const uint64_t version = StructureVersion();
    if (seen_ != version) {
        nearest_ = NearestAtOrAbove(&object);
        seen_ = version;
    }
    return Combine(nearest_);
}

const CanvasGroup* CanvasGroup::Above() const {
    const uint64_t version = StructureVersion();
    if (above_.seen_ != version) {
        // The search starts at the parent; from its own object a group would find itself and
        // Combine could loop without end.
        above_.nearest_ = NearestAtOrAbove(gameObject().parent());
        above_.seen_ = version;
    }
    return above_.nearest_;
}

CanvasGroup::Effective CanvasGroup::Combine(const CanvasGroup* nearest) {
    Effective e;
    for (const CanvasGroup* g = nearest; g; g = g->Above()) {
        // A disabled group is skipped whole, so its `ignoreParentGroups` does not stop the climb
        // either.
        if (!g->enabled()) continue;
        // An alpha of 0.5 under a parent's 0.8 gives 0.4.
        e.alpha *= g->alpha;
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return e;
}

}  // namespace zk
