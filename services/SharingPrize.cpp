/*
 * Photographs a temporary copy of the prize model on a remote stage and composes it into a
 * postcard. Awake builds the stage and its camera once; each CaptureRoutine run then places a
 * model, draws it, destroys it and leaves the result in stored_screenShot. The texts are read
 * after the frame wait, and ReportShare later sends the rewardName settled there.
 */
#include "services/SharingPrize.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "services/AnalyticsManager.h"
#include "services/Postcard.h"
#include "services/SharingHooks.h"

namespace zk {

void SharingPrize::Awake() {
    // The prize is photographed far from the reveal's own stage, so nothing else is in the picture.
    characterModelParent = gameObject().AddChild("Prize Model Parent");
    characterModelParent->transform().SetPosition(Vec3(0, -500, 0));
    GameObject* cam = gameObject().AddChild("Prize Camera");
    // World coordinates: the camera stands 0.8 above the model parent and 3 units back. Pitched
    // down 12 degrees it drops about 0.64 over that distance, so it aims about 0.16 above the
    // parent's origin.
    cam->transform().SetPosition(Vec3(0, -499.2f, -3.0f));
    cam->transform().SetEulerAngles(Vec3(12.0f, 0, 0));
    sharingCam = cam->AddComponent<Camera>();
    sharingCam->SetEnabled(false);
    sharingCam->fieldOfView = 45.0f;
    sharingCam->backgroundColor = Color(0.1f, 0.1f, 0.16f, 1.0f);
    renderTexture = RenderTexture::Create(PHOTO_SIZE, PHOTO_SIZE);
    sharingCam->targetTexture = renderTexture;
}

void SharingPrize::CaptureScreenshot() { StartCoroutine(CaptureRoutine()); }

Routine SharingPrize::CaptureRoutine() {
    // Stays set from before the photo until the end of the frame in which the postcard is
    // composed.
    isProcessing = true;
    GameObject* model = makePrizeModel ? makePrizeModel(*characterModelParent) : nullptr;
    // The camera is aimed at the parent's origin, so any offset or turn on the copy is cleared.
    // Without a model the photo shows the bare background.
    if (model) {
        model->transform().SetLocalPosition(Vec3(0));
        model->transform().SetLocalEulerAngles(Vec3(0));
    }
    co_await NextFrame();
    std::shared_ptr<Texture> photo;
    RenderSystem* render = RenderSystem::current();
    // If nothing can be drawn or read back, photo stays null and the postcard is composed without
    // it.
    if (render && render->drawing() && sharingCam->Render() && renderTexture->ReadPixels()) {
        photo = Texture::Create(renderTexture->width(), renderTexture->height());
        photo->SetPixels(renderTexture->texture()->pixels().data(), renderTexture->texture()->pixels().size());
    }
    if (model) GameObject::Destroy(model);
    screenshotPicture = photo;
    // A name that is already set wins over the hook.
    if (rewardName.empty() && SharingHooks::prizeName) rewardName = SharingHooks::prizeName();
    PostcardContent content;
    content.photo = photo;
    if (SharingHooks::batteryLevel) content.batteryLevel = SharingHooks::batteryLevel();
    if (SharingHooks::batteryColor) content.batteryColor = SharingHooks::batteryColor();
    content.subText = subText;
    content.subTextColor = subTextColor;
    content.name = shownName;
    stored_screenShot = PostcardComposer::Compose(content);
    co_await WaitForEndOfFrame();
    isProcessing = false;
    co_await WaitForSeconds(0.15f);
}

void SharingPrize::ReportShare() {
    if (AnalyticsManager::instance) AnalyticsManager::instance->SharePrize(rewardName);
}

}  // namespace zk
