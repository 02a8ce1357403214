#pragma once

namespace zk {

class CanvasGroup;
class GameObject;

/// Helpers every screen uses on canvas groups and child objects.
class Extensions {
public:
    /// Invisible (alpha 0), not interactable and letting touches through.
    static void Hide(CanvasGroup* group);
    /// Visible (alpha 1), interactable and catching touches.
    static void Show(CanvasGroup* group);
    /// Destroys every child object of `parent` (at the end of the frame).
    static void KillTheChildren(GameObject* parent);
    static void DeactivateTheChildren(GameObject* parent);
    static void ActivateTheChildren(GameObject* parent);
};

}  // namespace zk
