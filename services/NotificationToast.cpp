/*
 * Shows a notification as a temporary banner that removes itself. `Follow` subscribes `Show` to
 * the manager's event, `Show` builds the canvas and adds this component to its root, and `Start`
 * launches the coroutine that waits, fades and destroys that root.
 */
#include "services/NotificationToast.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/NotificationManager.h"

namespace zk {

void NotificationToast::Follow() {
    // Guards the subscription: a second one would raise two toasts for each notification.
    static bool following = false;
    if (following) return;
    following = true;
    NotificationManager::OnNotificationShown.Add([](const std::string& title, const std::string& body) { Show(title, body); });
}

NotificationToast* NotificationToast::Show(const std::string& title, const std::string& body) {
    Engine* engine = Engine::current();
    // Without an engine there is no scene to hold the canvas, so callers must expect null.
    if (!engine) return nullptr;
    Canvas* canvas = Ui::CreateCanvas(engine->scenes().persistentScene(), "Notification Toast", 900);
    GameObject& root = canvas->gameObject();
    root.AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* panel = Ui::CreateImage(root, "Panel", Color(0.08f, 0.08f, 0.1f, 0.92f), {500, 120});
    panel->cornerRadius = 18;
    panel->raycastTarget = false;
    RectOf(panel->gameObject()).Place({0.5f, 1.0f}, {0, -24}, {500, 120}, {0.5f, 1.0f});
    Text* heading = Ui::CreateText(panel->gameObject(), "Title", title, 30, {460, 40});
    RectOf(heading->gameObject()).SetAnchoredPosition({0, 26});
    Text* text = Ui::CreateText(panel->gameObject(), "Body", body, 24, {460, 56});
    RectOf(text->gameObject()).SetAnchoredPosition({0, -20});
    return root.AddComponent<NotificationToast>();
}

void NotificationToast::Start() { StartCoroutine(Run()); }

Routine NotificationToast::Run() {
    // Both waits and the fade run on real time, so a paused or slowed game does not hold the toast
    // on screen.
    co_await WaitForSecondsRealtime(SHOW_SECONDS);
    Tween::Alpha(gameObject(), 0.0f, FADE_SECONDS).SetIgnoreTimeScale();
    // Lasts as long as the fade, so the object is destroyed 5.5 seconds after the start, not
    // mid-tween.
    co_await WaitForSecondsRealtime(FADE_SECONDS);
    GameObject::Destroy(&gameObject());
}

}  // namespace zk
