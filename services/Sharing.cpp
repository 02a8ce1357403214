/*
 * Photographs the hero, composes the picture into a postcard and animates the photo and the share
 * tab on a separate panel. Awake prepares the camera, its render target and that panel.
 * CaptureRoutine leaves its result in screenshotPicture and in the frame's sprite, and
 * PostcardRoutine reads both, so a capture has to finish before the postcard gets to them.
 * SetSharingCameraEnabled(false) cancels the animations and returns the tab to the place where the
 * next slide-in has to start.
 */
#include "services/Sharing.h"

#include "economy/RewardObject.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/AnalyticsManager.h"
#include "services/Postcard.h"
#include "services/SharingHooks.h"

namespace zk {

namespace {
/// Carries the share component's answer from the named panel to the postcard it belongs to.
class ShareAnswer : public Component, public ShareResultReceiver {
public:
    void OnShareCompleted(const std::string& status) override {
        if (target) target->OnShareCompleted(status);
    }
    // Set by BuildPanel and not owned; Sharing destroys the panel that carries this component in
    // its own OnDestroy.
    PostcardShare* target = nullptr;
};

bool CanRender() { return RenderSystem::current() && RenderSystem::current()->drawing(); }

int Score() { return SharingHooks::runScore ? SharingHooks::runScore() : 0; }
}  // namespace

void Sharing::Awake() {
    shareCameraParent = gameObject().AddChild("Share Camera Parent");
    GameObject* cam = shareCameraParent->AddChild("Sharing Camera");
    sharingCam = cam->AddComponent<Camera>();
    // The component stays disabled because CaptureRoutine draws the photo with an explicit Render
    // call.
    sharingCam->SetEnabled(false);
    sharingCam->fieldOfView = 50.0f;
    sharingCam->backgroundColor = Color(0.1f, 0.1f, 0.16f, 1.0f);
    renderTexture = RenderTexture::Create(PHOTO_SIZE, PHOTO_SIZE);
    sharingCam->targetTexture = renderTexture;
    shareCameraParent->SetActive(false);
    BuildPanel();
}

// The panel is a canvas created in the scene, not a child of this object, so it is destroyed here
// explicitly.
void Sharing::OnDestroy() {
    if (panel) GameObject::Destroy(panel);
}

// Without a scene, panel, frame and shareIndicator stay null, which is why the other methods test
// them before use.
void Sharing::BuildPanel() {
    Scene* scene = gameObject().scene();
    if (!scene) return;
    Canvas* canvas = Ui::CreateCanvas(*scene, PANEL_NAME, 60);
    panel = &canvas->gameObject();
    panel->AddComponent<ShareAnswer>()->target = this;
    // The photo and the tab settle inside the game-over card, on either side of its bottom button.
    layout_ = Layout::Load("share");
    frame = Ui::CreateImage(*panel, "Frame", Color(1, 1, 1, 1), layout_.Rect("frameSmall").size);
    // The photo is decoration: it must not take touches meant for the controls beneath it.
    frame->raycastTarget = false;
    layout_.Place(RectOf(frame->gameObject()), "frameSmall");
    frame->gameObject().SetActive(false);
    shareIndicator = Ui::CreateButton(*panel, "Share Tab", RewardLabels::CurrentOr("share", "Share"), layout_.Rect("tabShown").size,
                                      layout_.Colour("tab"), layout_.FontSize("tabFont"));
    shareIndicator->OnClick.Add([this] { ShareButton(); }, this);
    HideTab();
}

void Sharing::HideTab() {
    if (shareIndicator) layout_.Place(RectOf(shareIndicator->gameObject()), "tabHidden");
}

void Sharing::CaptureScreenshot() { StartCoroutine(CaptureRoutine()); }

Routine Sharing::CaptureRoutine() {
    shareCameraParent->SetActive(true);
    const std::string name = SharingHooks::characterName ? SharingHooks::characterName() : std::string();
    // The match is exact and case-sensitive; any other name, including the empty one used without
    // a hook, takes zBackCameras.
    lastFromAbove = name == "Pig" || name == "Fish" || name == "Cat";
    const auto& placements = lastFromAbove ? yUpCameras : zBackCameras;
    // An empty list leaves the camera and lastPlacement as they were, and the photo is still
    // taken.
    if (!placements.empty()) {
        lastPlacement = Random::Range(0, static_cast<int>(placements.size()));
        Transform& cam = sharingCam->transform();
        cam.SetLocalPosition(placements[lastPlacement].localPosition);
        cam.SetLocalEulerAngles(placements[lastPlacement].localEulerAngles);
    }
    co_await NextFrame();
    std::shared_ptr<Texture> photo;
    // The order matters: the camera draws into renderTexture, then ReadPixels makes those pixels
    // available to the copy below. If any step fails, photo stays null and replaces the previous
    // picture, so an old run's photo is not reused.
    if (CanRender() && sharingCam->Render() && renderTexture->ReadPixels()) {
        // The photo gets a texture of its own because the next capture draws into renderTexture
        // again.
        photo = Texture::Create(renderTexture->width(), renderTexture->height());
        photo->SetPixels(renderTexture->texture()->pixels().data(), renderTexture->texture()->pixels().size());
    }
    shareCameraParent->SetActive(false);
    screenshotPicture = photo;
    if (frame) {
        frame->sprite = photo;
        frame->gameObject().SetActive(false);
    }
    HideTab();
}

void Sharing::GeneratePostcard() { StartCoroutine(PostcardRoutine()); }

Routine Sharing::PostcardRoutine() {
    if (SharingHooks::playPortalEffect) SharingHooks::playPortalEffect();
    co_await WaitForSeconds(0.1f);
    if (SharingHooks::hideRunPanels) SharingHooks::hideRunPanels();
    // Together with the wait above this gives 0.25 s before the photo is read, which at usual
    // frame rates covers a capture started just before.
    co_await WaitForSeconds(0.15f);
    // Without a photo just this animation is skipped; the postcard is still composed and the tab
    // still slides in.
    if (frame && frame->sprite) {
        // The photo drops in from a random side, then shrinks towards the share tab while spinning once.
        static const Vec2 SIDES[] = {{0, -200}, {-200, 0}, {200, 0}};
        const Vec2 side = SIDES[Random::Range(0, 3)];
        GameObject& f = frame->gameObject();
        RectTransform& rect = RectOf(f);
        LayoutRect large = layout_.Rect("frameLarge");
        large.position += side;
        large.ApplyTo(rect);
        f.SetActive(true);
        // Subtracting the offset gives the resting place in local coordinates. With side (-200, 0)
        // the frame starts 200 units left of frameLarge, and landed is frameLarge itself.
        const Vec3 landed = f.transform().localPosition() - Vec3(side.x, side.y, 0);
        Tween::MoveLocal(f, landed, 0.15f).SetEase(Ease::Spring);
        // The drop takes 0.15 s, so the photo rests for about 0.1 s before it shrinks.
        co_await WaitForSeconds(0.25f);
        const LayoutRect small = layout_.Rect("frameSmall");
        // Move, resize and spin share one duration so that they end together; the routine goes on
        // composing without waiting for them.
        Tween::MoveLocal(f, landed + Vec3(small.position - layout_.Rect("frameLarge").position, 0), 0.25f);
        Tween::Size(f, small.size, 0.25f);
        Tween::RotateAround(f, Vec3(0, 0, 1), 360.0f, 0.25f).SetEase(Ease::OutCirc);
    }
    isProcessing = true;
    PostcardContent content;
    content.photo = screenshotPicture;
    content.score = Score();
    // A hook that is not set leaves the default value in PostcardContent.
    if (SharingHooks::batteryLevel) content.batteryLevel = SharingHooks::batteryLevel();
    if (SharingHooks::batteryColor) content.batteryColor = SharingHooks::batteryColor();
    if (SharingHooks::heroPicture) content.model = SharingHooks::heroPicture();
    stored_screenShot = PostcardComposer::Compose(content);
    co_await WaitForEndOfFrame();
    isProcessing = false;
    co_await WaitForSeconds(0.15f);
    if (shareIndicator) {
        GameObject& tab = shareIndicator->gameObject();
        // The player may have changed the language since the tab was built.
        if (GameObject* caption = tab.Find("Label"))
            if (auto* text = caption->GetComponent<Text>()) text->SetText(RewardLabels::CurrentOr("share", "Share"));
        const Vec3 from = tab.transform().localPosition();
        // The travel is added to the tab's current position, so the tab must stand at tabHidden
        // here to end at tabShown.
        const Vec2 travel = layout_.Rect("tabShown").position - layout_.Rect("tabHidden").position;
        Tween::MoveLocal(tab, from + Vec3(travel, 0), 0.15f).SetEase(Ease::Spring);
    }
}

void Sharing::SetSharingCameraEnabled(bool enabled) {
    // The camera component stays off for both values; the flag switches its parent object.
    if (sharingCam) sharingCam->SetEnabled(false);
    if (shareCameraParent) shareCameraParent->SetActive(enabled);
    if (enabled) return;
    if (frame) {
        Tween::Cancel(frame->gameObject());
        frame->gameObject().SetActive(false);
    }
    if (shareIndicator) {
        // Cancel comes before HideTab, or a slide-in still running would carry the tab back into
        // view.
        Tween::Cancel(shareIndicator->gameObject());
        HideTab();
    }
}

void Sharing::ReportShare() {
    // The score is asked for again at the time of sharing, not taken from the composed postcard.
    if (AnalyticsManager::instance) AnalyticsManager::instance->ShareGameplay(Score());
}

}  // namespace zk
