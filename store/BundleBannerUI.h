#pragma once
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

namespace zk {

class BundleObject;
class Button;
class GameObject;
class Image;
class RectTransform;
struct RewardBundle;
class Text;
class TurningIcon;

/// The start screen's banner of the bundle on offer: picture, name, saving and remaining time; a tap opens the popup.
class BundleBannerUI : public SceneInstance<BundleBannerUI> {
public:
    void Awake() override;

    /// Shows the banner exactly when the tutorial is complete and the bundle on offer still holds something not owned;
    /// a bundle found complete is recorded as bought.
    void CheckBundleShow();
    void SetupBundle(const RewardBundle* bundle);
    void ShowBundle(RectTransform* _buttonRect);
    void OnBundlePurchased();
    /// Hides the banner (a run starts, another screen covers the menu).
    void Hide();

    GameObject* bundleGroup = nullptr;
    Button* button = nullptr;
    Image* icon = nullptr;
    Text* title = nullptr;
    Text* time = nullptr;
    Text* savedPercentage = nullptr;
    bool bundleAvailable = false;
    RoutineHandle timerRoutine;

private:
    void Build();
    /// The bundle's first reward turning on the icon, or every reward together in a still.
    void ShowPicture(const BundleObject& offer);
    Color iconColour_;
    Image* iconFrame_ = nullptr;
    TurningIcon* turning_ = nullptr;
};

}  // namespace zk
