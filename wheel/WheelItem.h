#pragma once
#include "economy/BatteryState.h"
#include "economy/RewardObject.h"
#include "platform/core/Component.h"

#include <memory>

namespace zk {

class CanvasGroup;
class Image;
class Layout;
class Text;

/// One segment of the wheel (or a preview in a day box): a coin prize or an item to rent.
class WheelItem : public Component {
public:
    static constexpr float coinSize = 150.0f;
    static constexpr float itemSize = 250.0f;
    static constexpr float deselectedAlpha = 0.25f;

    /// Builds the segment's pieces under its object from the wheel's `layout`; `scale` shrinks icons and text for the previews.
    void Build(const Layout& layout, float scale);

    void Setup(std::shared_ptr<CoinRewardObject> _coins, BatteryState _color, int32_t _amount);
    void Setup(const RewardObject& _rental);
    void Highlight(bool _true, float _time);
    void ResetHighlight();

    Image* image = nullptr;
    /// Coins are made for the segment and kept alive here; a rental is a borrowed catalogue item.
    std::shared_ptr<const RewardObject> reward;
    Image* icon = nullptr;
    Text* countText = nullptr;
    Image* timerIcon = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    CanvasGroup* highlightGroup = nullptr;

private:
    float scale_ = 1.0f;
};

}  // namespace zk
