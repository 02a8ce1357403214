#include "wheel/WheelItem.h"

#include "customisation/ColorManager.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace zk {

void WheelItem::Build(float scale) {
    scale_ = scale;
    GameObject& root = gameObject();
    canvasGroup = root.AddComponent<CanvasGroup>();
    GameObject* glow = Ui::CreateElement(root, "Highlight");
    RectOf(*glow).Stretch({-8, -8}, {8, 8});
    highlightGroup = glow->AddComponent<CanvasGroup>();
    Image* glowImage = Ui::CreatePanel(*glow, "Glow", Color(1, 1, 1, 0.9f), 24 * scale);
    glowImage->raycastTarget = false;
    image = Ui::CreatePanel(root, "Background", Color(1, 1, 1, 1), 20 * scale);
    image->raycastTarget = false;
    icon = Ui::CreateImage(root, "Icon", Color(1, 1, 1, 1), {coinSize * 0.4f * scale, coinSize * 0.4f * scale});
    icon->raycastTarget = false;
    RectOf(icon->gameObject()).Place({0.5f, 0.5f}, {0, 12 * scale}, {coinSize * 0.4f * scale, coinSize * 0.4f * scale});
    countText = Ui::CreateText(root, "Count", "", static_cast<int>(26 * scale), {120 * scale, 34 * scale});
    countText->alignment = TextAnchor::MiddleCenter;
    RectOf(countText->gameObject()).Place({0.5f, 0}, {0, 22 * scale}, {120 * scale, 34 * scale});
    timerIcon = Ui::CreateImage(root, "Rental Mark", Color(1, 1, 1, 0.95f), {28 * scale, 28 * scale});
    timerIcon->cornerRadius = 14 * scale;
    timerIcon->raycastTarget = false;
    RectOf(timerIcon->gameObject()).Place({1, 1}, {-18 * scale, -18 * scale}, {28 * scale, 28 * scale});
    Image* hand = Ui::CreateImage(timerIcon->gameObject(), "Hand", Color(0.1f, 0.1f, 0.15f, 1), {4 * scale, 12 * scale});
    hand->raycastTarget = false;
    RectOf(hand->gameObject()).Place({0.5f, 0.5f}, {0, 4 * scale}, {4 * scale, 12 * scale});
    timerIcon->gameObject().SetActive(false);
    ResetHighlight();
}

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
        icon->color = ColorManager::CoinColor(_color);
        icon->cornerRadius = coinSize * 0.2f * scale_;
        RectOf(icon->gameObject()).SetSizeDelta({coinSize * 0.4f * scale_, coinSize * 0.4f * scale_});
    }
}

void WheelItem::Setup(const RewardObject& _rental) {
    // Catalogue items outlive every wheel: the pointer is borrowed, never freed here.
    reward = std::shared_ptr<const RewardObject>(std::shared_ptr<const RewardObject>(), &_rental);
    if (icon) {
        icon->color = ColorManager::instance ? ColorManager::instance->RarityColor(static_cast<int>(_rental.tier)) : Color(1, 1, 1, 1);
        icon->cornerRadius = 12 * scale_;
        RectOf(icon->gameObject()).SetSizeDelta({itemSize * 0.4f * scale_, itemSize * 0.4f * scale_});
    }
    if (timerIcon) timerIcon->gameObject().SetActive(true);
    if (countText) countText->gameObject().SetActive(false);
}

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
