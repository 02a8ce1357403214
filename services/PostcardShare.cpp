/*
 * Runs one share from button press to answer. The routine saves the stored picture, names the
 * receiver, starts the share and reports it at the end of the frame. The answer comes back
 * separately through OnShareCompleted, which records any status but "Canceled" and ends the
 * loading state.
 */
#include "services/PostcardShare.h"

#include "economy/DateTime.h"
#include "platform/core/Application.h"
#include "platform/render/Texture.h"
#include "services/AnalyticsManager.h"
#include "services/GameConfig.h"
#include "services/Postcard.h"
#include "services/SharingHooks.h"

namespace zk {

namespace {
void MiniLoad(bool on) {
    if (SharingHooks::miniLoad) SharingHooks::miniLoad(on);
}
}  // namespace

void PostcardShare::ShareButton() {
    if (!CanShare()) return;
    StartCoroutine(ShareRoutine());
}

Routine PostcardShare::ShareRoutine() {
    MiniLoad(true);
    const std::shared_ptr<Texture> picture = stored_screenShot;
    lastSharedPath = WritePostcard(*picture, Application::persistentDataPath(), DateTime::Now());
    const std::string link = shareLinkString.empty() ? GameConfig::Current().storeUrl : shareLinkString;
    const std::string description = SharingHooks::shareDescription ? SharingHooks::shareDescription() : std::string();
    // Must come before the share itself, which sends its answer to this receiver before it
    // returns. A failed write leaves an empty path, which is answered with "Canceled".
    QuillorySharing::start(ReceiverName(), "OnShareCompleted");
    QuillorySharing::instance().shareWithTextAndMedia(description + "\n" + link, lastSharedPath, MEDIA_TYPE);
    co_await WaitForEndOfFrame();
    ReportShare();
}

void PostcardShare::OnShareCompleted(const std::string& status) {
    if (status != "Canceled" && AnalyticsManager::instance) AnalyticsManager::instance->ShareLocation(status);
    MiniLoad(false);
}

void PostcardShare::OnApplicationPause(bool paused) {
    // Coming back to the game ends the loading state too, whether or not an answer has arrived.
    if (!paused) MiniLoad(false);
}

}  // namespace zk
