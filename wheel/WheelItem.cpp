/*
 * Builds one wheel segment from layout data, fills it with a coin prize or a rental, and fades it
 * for selection. Build creates the pieces and must run first for a prize to be visible, as the
 * Setup overloads skip pieces that are still null. Both overloads store the prize in `reward` and
 * undo what the other one showed, so a segment can be filled again with either kind. Highlighting
 * uses two alphas: one for the glow alone and one for the whole segment.
 */
#include "wheel/WheelItem.h"

#include "customisation/ColorManager.h"
#include "customisation/ItemIcon.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace zk {

void WheelItem::Build(const Layout& layout, float scale) {
    scale_ = scale;
    // The layout's sizes are those of a full-size segment.
    const auto scaled = [&layout, scale](std::string_view name) {
        LayoutRect rect = layout.Rect(name);
        rect.position = rect.position * scale;
        rect.size = rect.size * scale;
        return rect;
    };
    GameObject& root = gameObject();
    // This group sits on the root, so its alpha dims the icon, text and background together. The
    // glow has a group of its own below, to fade separately.
    canvasGroup = root.AddComponent<CanvasGroup>();
    GameObject* glow = Ui::CreateElement(root, "Highlight");
    layout.Place(RectOf(*glow), "itemGlow");
    highlightGroup = glow->AddComponent<CanvasGroup>();
    Image* glowImage = Ui::CreatePanel(*glow, "Glow", layout.Colour("itemGlow"), layout.Number("itemGlowRadius") * scale);
    // With raycasts off, the picture does not catch the pointer, and a press can reach what lies
    // behind it. The same holds for the other images here.
    glowImage->raycastTarget = false;
    image = Ui::CreatePanel(root, "Background", layout.Colour("itemBackground"), layout.Number("itemBackgroundRadius") * scale);
    image->raycastTarget = false;
    // `Setup` sizes the icon again for what it shows.
    const LayoutRect iconRect = scaled("itemIcon");
    icon = Ui::CreateImage(root, "Icon", layout.Colour("itemIcon"), iconRect.size);
    icon->raycastTarget = false;
    iconRect.ApplyTo(RectOf(icon->gameObject()));
    const LayoutRect countRect = scaled("itemCount");
    countText = Ui::CreateText(root, "Count", "", static_cast<int>(layout.Number("itemCountFont") * scale), countRect.size);
    countText->alignment = TextAnchor::MiddleCenter;
    countRect.ApplyTo(RectOf(countText->gameObject()));
    const LayoutRect markRect = scaled("itemRentalMark");
    timerIcon = Ui::CreateImage(root, "Rental Mark", layout.Colour("itemRentalMark"), markRect.size);
    timerIcon->cornerRadius = layout.Number("itemRentalMarkRadius") * scale;
    timerIcon->raycastTarget = false;
    markRect.ApplyTo(RectOf(timerIcon->gameObject()));
    const LayoutRect handRect = scaled("itemRentalHand");
    // The hand is a child of the rental mark, so switching the mark on or off takes the hand with
    // it.
    Image* hand = Ui::CreateImage(timerIcon->gameObject(), "Hand", layout.Colour("itemRentalHand"), handRect.size);
    hand->raycastTarget = false;
    handRect.ApplyTo(RectOf(hand->gameObject()));
    timerIcon->gameObject().SetActive(false);
    ResetHighlight();
}

// Fills the segment with coins. A null pointer leaves the earlier prize and its look untouched.
// Amount and colour are written into the shared object itself, so anyone else holding it sees them
// change; this must happen before the move, which empties `_coins`.
void WheelItem::Setup(std::shared_ptr<CoinRewardObject> _coins, BatteryState _color, int32_t _amount) {
    if (!_coins) return;
    _coins->amount = _amount;
    _coins->color = _color;
    reward = std::move(_coins);
    if (timerIcon) timerIcon->gameObject().SetActive(false);
    if (countText) {
        countText->gameObject().SetActive(true);
        countText->SetText("x" + std::to_string(_amount));
    }
    if (icon) {
        // Clears a picture left by an earlier rental, so the plain coin colour shows.
        icon->sprite = nullptr;
        icon->color = ColorManager::CoinColor(_color);
        // The radius is half the side, which makes the square a disc: at scale 1 the side is 150 *
        // 0.4 = 60 and the radius 30.
        icon->cornerRadius = coinSize * 0.2f * scale_;
        RectOf(icon->gameObject()).SetSizeDelta({coinSize * 0.4f * scale_, coinSize * 0.4f * scale_});
    }
}

void WheelItem::Setup(const RewardObject& _rental) {
    // Catalogue items outlive every wheel: the pointer is borrowed, never freed here.
    reward = std::shared_ptr<const RewardObject>(std::shared_ptr<const RewardObject>(), &_rental);
    if (icon) {
        ItemIcon::Apply(icon, nullptr, _rental);
        // An item that ends up without a picture is shown as a plain block in its tier's colour,
        // or white when there is no ColorManager.
        if (!icon->sprite)
            icon->color = ColorManager::instance ? ColorManager::instance->RarityColor(static_cast<int>(_rental.tier))
                                                 : Color(1, 1, 1, 1);
        icon->cornerRadius = 12 * scale_;
        RectOf(icon->gameObject()).SetSizeDelta({itemSize * 0.4f * scale_, itemSize * 0.4f * scale_});
    }
    if (timerIcon) timerIcon->gameObject().SetActive(true);
    if (countText) countText->gameObject().SetActive(false);
}

// Fades the segment to its chosen or unchosen look; a time of zero or less sets it at once.
// Unchosen segments drop to 0.25 alpha instead of vanishing.
void WheelItem::Highlight(bool _true, float _time) {
    const float glow = _true ? 1.0f : 0.0f;
    const float alpha = _true ? 1.0f : deselectedAlpha;
    if (_time <= 0.0f) {
        if (highlightGroup) highlightGroup->alpha = glow;
        if (canvasGroup) canvasGroup->alpha = alpha;
        return;
    }
    if (highlightGroup) Tween::Alpha(highlightGroup->gameObject(), glow, _time).SetEase(Ease::OutSine);
    if (canvasGroup) Tween::Alpha(gameObject(), alpha, _time).SetEase(Ease::OutSine);
}

// Returns to the neutral look, which differs from Highlight(false): no glow, but full alpha.
// Running fades are cancelled first, or they would go on overwriting the values set here.
void WheelItem::ResetHighlight() {
    if (highlightGroup) {
        Tween::Cancel(highlightGroup->gameObject());
        highlightGroup->alpha = 0.0f;
    }
    if (canvasGroup) {
        Tween::Cancel(gameObject());
        canvasGroup->alpha = 1.0f;
    }
}

}  // namespace zk
