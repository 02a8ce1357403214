/*
 * Switches canvas groups between shown and hidden, and destroys or toggles the children of an
 * object. Hide and Show change only three fields of the group and leave its object active. A null
 * argument is tolerated everywhere, with a warning for canvas groups and silently for parents.
 */
#include "shell/Extensions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"

namespace zk {

void Extensions::Hide(CanvasGroup* group) {
    if (!group) {
        Log::Warning("Extensions.Hide called without a canvas group.");
        return;
    }
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
}

void Extensions::Show(CanvasGroup* group) {
    if (!group) {
        Log::Warning("Extensions.Show called without a canvas group.");
        return;
    }
    group->alpha = 1.0f;
    group->interactable = true;
    group->blocksRaycasts = true;
}

void Extensions::KillTheChildren(GameObject* parent) {
    if (!parent) return;
    // Counting upwards relies on Destroy taking effect at the end of the frame; if children left
    // the list at once, every second one would be skipped.
    for (size_t i = 0; i < parent->childCount(); ++i) GameObject::Destroy(parent->GetChild(i));
}

void Extensions::DeactivateTheChildren(GameObject* parent) {
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->SetActive(false);
}

void Extensions::ActivateTheChildren(GameObject* parent) {
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->SetActive(true);
}

}  // namespace zk
