#pragma once
#include "platform/core/Math.h"
#include "services/PostcardShare.h"

#include <functional>
#include <memory>
#include <string>

namespace zk {

class Camera;
class GameObject;
class RenderTexture;

/// The prize postcard of the prize reveal: a photo of a copy of the revealed prize's model, framed with the
/// battery indicator. Put it on an object named "SharingPrizeManager" (the share answer is sent there).
class SharingPrize : public PostcardShare {
public:
    static constexpr const char* OBJECT_NAME = "SharingPrizeManager";
    static constexpr int PHOTO_SIZE = 512;

    void Awake() override;

    /// Takes the prize photo, then composes the prize postcard (a routine).
    void CaptureScreenshot();

    /// Builds a copy of the revealed prize's model under the given parent (set by the prize reveal);
    /// the copy is destroyed after the photo.
    std::function<GameObject*(GameObject& parent)> makePrizeModel;
    /// The English name of the first prize shown, reported when the postcard is shared.
    std::string rewardName;
    /// The reveal's rarity line (its text and colour) and the prize's name as shown, printed on the postcard.
    std::string subText;
    Color subTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string shownName;

    GameObject* characterModelParent = nullptr;
    Camera* sharingCam = nullptr;
    std::shared_ptr<RenderTexture> renderTexture;

protected:
    const char* ReceiverName() const override { return OBJECT_NAME; }
    void ReportShare() override;

private:
    Routine CaptureRoutine();
};

}  // namespace zk
