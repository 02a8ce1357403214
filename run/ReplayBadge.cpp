/*
 * Builds a canvas holding a badge with a dot and an exit button, then fades the dot in and out.
 * Awake has to come first, since it creates the dot and sets the pulse length that Update reads.
 * The images refuse raycasts, and the button's rectangle is published through exitArea for taps to
 * be tested against.
 */
#include "run/ReplayBadge.h"

#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "shell/LanguageText.h"

#include <cmath>
#include <numbers>

namespace zk {

namespace {

/// A one-line label that shrinks to its rectangle, filled from the language tables.
Text* Label(GameObject& parent, const char* name, const char* english, const char* label, const Layout& layout, std::string_view entry,
            int font) {
    Text* text = Ui::CreateLabel(parent, name, english, font, layout.Rect(entry).size);
    layout.Place(RectOf(text->gameObject()), entry);
    text->gameObject().AddComponent<LanguageText>(label);
    return text;
}

}  // namespace

void ReplayBadge::Awake() {
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root).Stretch();
    const Layout layout = Layout::Load("replay");
    root.AddComponent<Canvas>()->sortingOrder = static_cast<int>(layout.Number("sortingOrder"));
    // The floor of 0.1 seconds keeps Update from dividing by zero when the layout gives 0.
    pulseSeconds_ = std::max(0.1f, layout.Number("pulseSeconds"));

    Image* badge = Ui::CreateImage(root, "Badge", layout.Colour("badge"), layout.Rect("badge").size);
    badge->cornerRadius = layout.Number("badgeRadius");
    badge->raycastTarget = false;
    layout.Place(RectOf(badge->gameObject()), "badge");
    dot_ = Ui::CreateImage(badge->gameObject(), "Dot", layout.Colour("badgeDot"), layout.Rect("badgeDot").size);
    dot_->cornerRadius = layout.Number("badgeDotRadius");
    dot_->raycastTarget = false;
    layout.Place(RectOf(dot_->gameObject()), "badgeDot");
    Label(badge->gameObject(), "Label", "REPLAY", "replayBadge", layout, "badgeText", layout.FontSize("badgeTextFont"))->color =
        layout.Colour("badgeText");

    // It looks like a button, but the player's taps are held from the screens while a replay plays: `RunReplay`
    // hit-tests them against this rectangle.
    Image* exit = Ui::CreateImage(root, "Exit", layout.Colour("exitButton"), layout.Rect("exitButton").size);
    // A quarter of the shorter side: a 200 by 80 button gets a radius of 20.
    exit->cornerRadius = std::min(layout.Rect("exitButton").size.x, layout.Rect("exitButton").size.y) * 0.25f;
    exit->raycastTarget = false;
    layout.Place(RectOf(exit->gameObject()), "exitButton");
    Text* caption = Label(exit->gameObject(), "Label", "Exit", "replayExit", layout, "exitButton", layout.FontSize("exitButtonFont"));
    // Replaces the placement Label took from the button's own entry, so the caption follows its
    // parent less a margin.
    RectOf(caption->gameObject()).Stretch({8, 4}, {-8, -4});
    exitArea = &RectOf(exit->gameObject());
}

void ReplayBadge::Update() {
    if (!dot_) return;
    // Runs from 0 up to 1 in each pulse: with a 2 second pulse, time 5 gives 0.5.
    const double phase = std::fmod(Time::unscaledTime(), static_cast<double>(pulseSeconds_)) / pulseSeconds_;
    // Alpha swings from 1.0 at phase 0 to 0.1 at phase 0.5, so the dot never vanishes entirely.
    dot_->color.a = static_cast<float>(0.55 + 0.45 * std::cos(2.0 * std::numbers::pi * phase));
}

}  // namespace zk
