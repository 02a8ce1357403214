#pragma once
#include "platform/core/Routine.h"
#include "platform/core/Singleton.h"
#include "shell/PopupEventTypes.h"

#include <functional>
#include <vector>

namespace zk {

class CanvasGroup;
class PopupEventObject;
class UnlocksManager;

/// Shows one promotional popup at a time over the main screen (rate us, buy the rental), never during a run,
/// optionally once per install, and fades its window in and out. Kept for the whole app run.
class PopupManager : public Singleton<PopupManager> {
public:
    /// Builds a popup child under the window (a higher layer's popup, such as the rental offer).
    using PopupBuilder = std::function<void(GameObject& window)>;

    /// Whether a run is under way; set by the run, so no popup covers a climb.
    static inline std::function<bool()> gameStartedCheck;

    /// Adds a builder run when the manager wakes; run at once on a manager already awake.
    static void AddPopupBuilder(PopupBuilder builder);
    /// Drops the builders (tests that register their own).
    static void ClearPopupBuilders();

    CanvasGroup* popupWindow = nullptr;
    std::vector<PopupEventObject*> popupChildren;
    float fadeInSpeed = 0.6f;
    float fadeOutSpeed = 0.3f;
    /// The start screen asks for popups only while this is set; clearing a rental clears it.
    bool playedGame = true;
    bool showedRatePopup = false;
    bool showedRentalPopup = false;
    bool noPopups = false;
    bool isPopupOn = false;

    /// The single-instance rule, the window (built here when none was given) starts hidden, children collected.
    void Awake() override;
    /// Follows the unlocks: a cleared rental clears `playedGame`.
    void Start() override;
    void OnDestroy() override;

    void TriggerPopupOn(PopupEventTypes eventType, bool showOnce);
    void TriggerPopupOff();
    /// Once per app run: the rate-us popup, shown once per install.
    void RateUsPopupBehavior();
    /// Once per app run: the offer to buy the current rental.
    void RentalPopupBehavior();
    /// Forgets which show-once popups have been seen.
    void ResetPopupData();
    /// Collects `popupChildren` from the window's children again (after a child was added).
    void CollectChildren();

    /// The child that is up, or null.
    PopupEventObject* shownChild() const;

private:
    void BuildWindow();
    void BuildRateUs(GameObject& window);
    void FadeIn();
    void FadeOut();
    Routine DeactivateChildrenAfter(float seconds);

    RoutineHandle deactivate_{};
    UnlocksManager* followedUnlocks_ = nullptr;
    static inline std::vector<PopupBuilder> builders_;
};

}  // namespace zk
