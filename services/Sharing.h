#pragma once
#include "platform/core/Math.h"
#include "platform/ui/Layout.h"
#include "services/PostcardShare.h"

#include <memory>
#include <vector>

namespace zk {

class Button;
class Camera;
class GameObject;
class Image;
class RenderTexture;

/// Where the photo camera stands, relative to the hero.
struct CameraPlacement {
    Vec3 localPosition;
    Vec3 localEulerAngles;
};

/// The run postcard: a photo of the hero from a random preset angle taken at the game over, composed into a
/// postcard with the score and the battery indicator, and the share tab that slides in once it is ready.
/// Lives on the hero; its panel is the object "Share Panel", which receives the share component's answer.
class Sharing : public PostcardShare {
public:
    static constexpr const char* PANEL_NAME = "Share Panel";
    static constexpr int PHOTO_SIZE = 512;

    void Awake() override;
    void OnDestroy() override;

    /// Takes the run photo (a routine: the picture is ready a frame later).
    void CaptureScreenshot();
    /// Composes the run postcard from the photo and slides the share tab in.
    void GeneratePostcard();
    /// A new run or a continue: the photo camera is off and the share tab hidden.
    void SetSharingCameraEnabled(bool enabled);

    /// The photo placements: characters seen from above use `yUpCameras`, the others `zBackCameras`.
    std::vector<CameraPlacement> zBackCameras{{{0.0f, 0.8f, -3.2f}, {12.0f, 0.0f, 0.0f}},
                                              {{1.6f, 0.9f, -2.8f}, {14.0f, -28.0f, 0.0f}},
                                              {{-1.6f, 0.9f, -2.8f}, {14.0f, 28.0f, 0.0f}}};
    std::vector<CameraPlacement> yUpCameras{{{0.0f, 3.2f, -0.8f}, {75.0f, 0.0f, 0.0f}}, {{0.9f, 3.0f, -1.2f}, {68.0f, -20.0f, 0.0f}}};
    /// The placement the last photo used, and from which list.
    int lastPlacement = -1;
    bool lastFromAbove = false;

    GameObject* shareCameraParent = nullptr;
    Camera* sharingCam = nullptr;
    std::shared_ptr<RenderTexture> renderTexture;
    GameObject* panel = nullptr;
    Image* frame = nullptr;
    Button* shareIndicator = nullptr;

protected:
    const char* ReceiverName() const override { return PANEL_NAME; }
    void ReportShare() override;

private:
    Routine CaptureRoutine();
    Routine PostcardRoutine();
    void BuildPanel();
    void HideTab();

    Layout layout_;
};

}  // namespace zk
