#pragma once
#include "economy/Currency.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

#include <functional>
#include <string>
#include <vector>

namespace zk {

class BundleObject;
class BundleRewardPiece;
class Button;
class CanvasGroup;
class GameObject;
class GradientColor;
class Image;
class RectTransform;
class Text;
class TurningIcon;

/// The popup of a bundle: the first reward in the spotlight, tiles for the others and the coins, the full value, the
/// price and the countdown. Buying it takes the universal coins and hands every reward to the prize reveal.
class BundleUI : public SceneInstance<BundleUI> {
public:
    void Awake() override;
    void OnDestroy() override;

    void Setup(const BundleObject& _bundle);
    void Show(RectTransform* _buttonRect);
    void Hide();
    void Purchase();
    void UnlockBundle(const BundleObject& _bundle);
    void SetupPurchaseButton();

    /// Set by higher layers: closing the character screen's popups when the bundle opens over it, and whether a run is on.
    static inline std::function<void()> closeSelectPopups;
    static inline std::function<bool()> runStarted;

    bool IsOpen = false;
    CanvasGroup* bundleGroup = nullptr;
    RectTransform* bundleMenu = nullptr;
    Vec2 bundleStartPos{0, 0};
    Image* banner = nullptr;
    Text* title = nullptr;
    Text* timeLeft = nullptr;
    GradientColor* menuAnimation = nullptr;
    Button* closeButton = nullptr;
    Image* spotlightSprite = nullptr;
    Text* spotlightText = nullptr;
    std::vector<BundleRewardPiece*> rewardPieces;
    GameObject* virtualPurchaseGroup = nullptr;
    Button* virtualPurchaseButton = nullptr;
    Text* originalAmount = nullptr;
    Image* originalCoinImage = nullptr;
    Text* currentAmount = nullptr;
    Text* purchaseAmount = nullptr;
    Text* savedPercentage = nullptr;
    bool isFogEnabled = false;
    const BundleObject* bundle = nullptr;
    RoutineHandle timerRoutine;

private:
    Color bannerColour_;
    Image* spotlightFrame_ = nullptr;
    TurningIcon* spotlightTurning_ = nullptr;

    void Build();
    void SetupSpotlight();
    void SetupPieces();
};

}  // namespace zk
