/*
 * Shows one popup at a time inside a shared window and fades that window in and out. Awake builds
 * the window, runs the registered builders on it, collects the direct children that carry a
 * PopupEventObject and switches them off. TriggerPopupOn then picks a child by its event type,
 * fills it, fades the window in and hands the child's close button to the back key;
 * TriggerPopupOff takes the button back and fades out, and a coroutine switches the children off
 * when the fade has had its time. The guards and shownChild rely on isPopupOn, so it changes
 * together with the fades.
 */
#include "shell/PopupManager.h"

#include "economy/UnlocksManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/AnalyticsManager.h"
#include "services/GameConfig.h"
#include "shell/BackButtonHandler.h"
#include "shell/Extensions.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/PopupEventObject.h"

#include <string>

namespace zk {

namespace {

// A larger sorting order than the 40 of the settings canvas.
constexpr int POPUP_SORTING_ORDER = 60;

/// The text follows the label in the player's language once the boot has loaded the tables; the English until then.
Text* LocalisedText(GameObject& parent, const std::string& name, const std::string& label, const std::string& english, int fontSize,
                    Vec2 size) {
    Text* text = Ui::CreateText(parent, name, english, fontSize, size);
    text->gameObject().AddComponent<LanguageText>(label);
    return text;
}

// Does for a button what LocalisedText does for a text: the caption is the child named "Label",
// and a button without such a child is returned with no LanguageText.
Button* LocalisedButton(GameObject& parent, const std::string& name, const std::string& label, const std::string& english, Vec2 size,
                        Color color, int fontSize) {
    Button* button = Ui::CreateButton(parent, name, english, size, color, fontSize);
    if (GameObject* caption = button->gameObject().Find("Label")) caption->AddComponent<LanguageText>(label);
    return button;
}

}  // namespace

void PopupManager::AddPopupBuilder(PopupBuilder builder) {
    // Calling an empty std::function throws, so an empty builder never gets into the list.
    if (!builder) return;
    // A window that already exists will not go through BuildWindow again, so the builder has to
    // run on it now.
    if (instance && instance->popupWindow) {
        builder(instance->popupWindow->gameObject());
        instance->CollectChildren();
        // The builder may leave its new page active; it must stay off until TriggerPopupOn picks
        // it.
        Extensions::DeactivateTheChildren(&instance->popupWindow->gameObject());
    }
    // Stored even when it has just run: the list is static, so a manager that builds its window
    // later gets this popup too.
    builders_.push_back(std::move(builder));
}

// Windows already built keep the children that the dropped builders made.
void PopupManager::ClearPopupBuilders() { builders_.clear(); }

void PopupManager::Awake() {
    if (!RegisterInstance()) return;
    // The stored builders run only inside BuildWindow, so a window assigned beforehand has to
    // bring its own popups.
    if (!popupWindow) BuildWindow();
    Extensions::Hide(popupWindow);
    CollectChildren();
    Extensions::DeactivateTheChildren(&popupWindow->gameObject());
}

void PopupManager::Start() {
    // A rental that ends leaves nothing to offer until the player has played again.
    if (UnlocksManager* unlocks = UnlocksManager::instance) {
        unlocks->OnRentalCleared.Add([this] { playedGame = false; }, this);
        // Remembered so that OnDestroy can tell whether the manager it subscribed to is still the
        // current one.
        followedUnlocks_ = unlocks;
    }
}

void PopupManager::OnDestroy() {
    if (instance == this) isPopupOn = false;
    // The unlocks manager may have been destroyed or replaced first; the old pointer is followed
    // only while it equals the live instance.
    if (followedUnlocks_ && UnlocksManager::instance == followedUnlocks_) followedUnlocks_->OnRentalCleared.RemoveOwner(this);
}

void PopupManager::BuildWindow() {
    Canvas* canvas = Ui::CreateCanvas(*gameObject().scene(), "Popup Canvas", POPUP_SORTING_ORDER);
    canvas->gameObject().SetParent(&gameObject(), false);
    GameObject* window = Ui::CreateElement(canvas->gameObject(), "Popup Window");
    RectOf(*window).Stretch();
    popupWindow = window->AddComponent<CanvasGroup>();
    // Becomes the first child, followed by the builders' pages in the order they were registered.
    // TriggerPopupOn takes the first match, so a builder's page of type RateUs would lose to this
    // one.
    BuildRateUs(*window);
    for (const PopupBuilder& builder : builders_) builder(*window);
}

void PopupManager::BuildRateUs(GameObject& window) {
    const Layout layout = Layout::Load("rateUs");
    Image* shade = Ui::CreatePanel(window, "Rate Us", layout.Colour("shade"));
    GameObject& page = shade->gameObject();
    // The component sits on the shade itself because CollectChildren looks only at direct children
    // of the window; on the card it would not be found.
    auto* popup = page.AddComponent<PopupEventObject>();
    popup->eventType = PopupEventTypes::RateUs;

    Image* card = Ui::CreateImage(page, "Card", layout.Colour("card"), layout.Rect("card").size);
    card->cornerRadius = 28;
    layout.Place(RectOf(card->gameObject()), "card");
    GameObject& body = card->gameObject();
    Text* title = LocalisedText(body, "Title", "rateUs", "Rate Us", layout.FontSize("titleFont"), layout.Rect("title").size);
    title->color = layout.Colour("title");
    layout.Place(RectOf(title->gameObject()), "title");
    Text* prompt = LocalisedText(body, "Prompt", "rateUsPrompt", "Tell us what you think with a rating!",
                                 layout.FontSize("promptFont"), layout.Rect("prompt").size);
    prompt->color = layout.Colour("prompt");
    layout.Place(RectOf(prompt->gameObject()), "prompt");
    Button* rate = LocalisedButton(body, "Rate", "rateUs", "Rate Us", layout.Rect("rate").size, layout.Colour("rate"),
                                   layout.FontSize("buttonFont"));
    layout.Place(RectOf(rate->gameObject()), "rate");
    // The handler captures nothing and looks the manager up when pressed, so it holds no pointer
    // that could outlive its target.
    rate->OnClick.Add([] {
        Application::OpenURL(GameConfig::Current().storeUrl);
        if (instance) instance->TriggerPopupOff();
    });
    Button* later = LocalisedButton(body, "Later", "no", "No", layout.Rect("later").size, layout.Colour("later"),
                                    layout.FontSize("buttonFont"));
    layout.Place(RectOf(later->gameObject()), "later");
    later->OnClick.Add([] {
        if (instance) instance->TriggerPopupOff();
    });
    // The back key answers "No": it closes the popup without opening the store.
    popup->closeButton = later;
}

// Rebuilds the list from nothing, so calling it again adds no duplicates. The list keeps the order
// of the window's children.
void PopupManager::CollectChildren() {
    popupChildren.clear();
    if (!popupWindow) return;
    GameObject& window = popupWindow->gameObject();
    for (size_t i = 0; i < window.childCount(); ++i)
        if (auto* child = window.GetChild(i)->GetComponent<PopupEventObject>()) popupChildren.push_back(child);
}

// The flag is tested first because a closing popup stays active while it fades: for 0.3 seconds at
// the default fadeOutSpeed a child is still switched on although no popup counts as up.
PopupEventObject* PopupManager::shownChild() const {
    if (!isPopupOn) return nullptr;
    for (PopupEventObject* child : popupChildren)
        if (child->gameObject().activeSelf()) return child;
    return nullptr;
}

void PopupManager::TriggerPopupOn(PopupEventTypes eventType, bool showOnce) {
    if (noPopups) return;
    // One name serves as log text, analytics label and preferences key, so renaming a type would
    // also lose its show-once mark.
    const std::string key(PopupEventTypeName(eventType));
    Log::Info("SHOW: {}", key);
    if (isPopupOn) {
        Log::Warning("A popup is currently on.");
        return;
    }
    // With no check installed, no run is taken to be under way.
    if (gameStartedCheck && gameStartedCheck()) {
        Log::Warning("Can't display any pop ups because the game has started.");
        return;
    }
    // A popup never seen reads as 0 and passes. The mark counts only for callers that ask for
    // showOnce; with false the popup shows even if the mark is 1.
    if (showOnce && Prefs::GetInt(key, 0) == 1) {
        Log::Warning("The Popup is set to show once only.");
        return;
    }
    if (AnalyticsManager::instance) AnalyticsManager::instance->PopupPresent(key);

    bool found = false;
    for (PopupEventObject* child : popupChildren) {
        if (child->eventType != eventType) {
            // Others may still be active when a new popup interrupts a fade-out. If the rental
            // popup closes and RateUs opens 0.1 seconds later, the pending switch-off is stopped
            // below, and this line is what removes the rental page.
            child->gameObject().SetActive(false);
            continue;
        }
        // If two children share the type, the first one shows and the rest are switched off.
        if (found) {
            child->gameObject().SetActive(false);
            continue;
        }
        found = true;
        // A fade-out still running must not switch off the popup that replaces it.
        StopCoroutine(deactivate_);
        // Filled while still inactive, so the player does not see old contents.
        child->Setup();
        child->gameObject().SetActive(true);
        FadeIn();
        // Marked only once a child has been found; a request that finds none does not use up the
        // single showing.
        if (showOnce) Prefs::SetInt(key, 1);
        isPopupOn = true;
        if (child->closeButton && BackButtonHandler::instance) BackButtonHandler::instance->SetButton(child->closeButton);
    }
    // By now the loop has switched every collected child off, and isPopupOn is still false, so a
    // later request is not blocked.
    if (!found) Log::Warning("No object is inserted to the children in the Popup Window hierarachy.");
}

void PopupManager::TriggerPopupOff() {
    // Must come before isPopupOn is cleared, since shownChild returns null from then on and the
    // back key would keep the button.
    if (PopupEventObject* child = shownChild())
        if (child->closeButton && BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(child->closeButton);
    FadeOut();
    isPopupOn = false;
}

void PopupManager::RateUsPopupBehavior() {
    if (showedRatePopup) return;
    // Raised before the request, so a request turned down by one of the guards also counts as this
    // run's try.
    showedRatePopup = true;
    TriggerPopupOn(PopupEventTypes::RateUs, true);
}

void PopupManager::RentalPopupBehavior() {
    if (showedRentalPopup) return;
    showedRentalPopup = true;
    // Passes false, so nothing is stored and the next app run can make the offer again.
    TriggerPopupOn(PopupEventTypes::Rental, false);
}

void PopupManager::ResetPopupData() {
    // Covers the types that have a child in the window. The two flags for the current app run stay
    // as they are.
    for (PopupEventObject* child : popupChildren) Prefs::DeleteKey(std::string(PopupEventTypeName(child->eventType)));
}

void PopupManager::FadeIn() {
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();
    if (!popupWindow) return;
    CanvasGroup* window = popupWindow;
    // Drops a fade-out in progress, which would otherwise pull the alpha the other way.
    Tween::Cancel(window->gameObject());
    Tween::Alpha(window->gameObject(), 1.0f, fadeInSpeed).SetEase(Ease::OutSine).SetOnStart([window] {
        window->interactable = true;
        window->blocksRaycasts = true;
    });
}

void PopupManager::FadeOut() {
    if (LoadingManager::instance) LoadingManager::instance->ShowTitleAnimation();
    if (!popupWindow) return;
    CanvasGroup* window = popupWindow;
    Tween::Cancel(window->gameObject());
    Tween::Alpha(window->gameObject(), 0.0f, fadeOutSpeed).SetEase(Ease::OutSine).SetOnComplete([window] {
        window->interactable = false;
        window->blocksRaycasts = false;
    });
    // Restarting the timer leaves at most one pending switch-off, and deactivate_ refers to it so
    // that TriggerPopupOn can stop it.
    StopCoroutine(deactivate_);
    // Waits as long as the tween runs; a shorter wait would make the page vanish while the window
    // is still visible.
    deactivate_ = StartCoroutine(DeactivateChildrenAfter(fadeOutSpeed));
}

Routine PopupManager::DeactivateChildrenAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    for (PopupEventObject* child : popupChildren) child->gameObject().SetActive(false);
}

}  // namespace zk
