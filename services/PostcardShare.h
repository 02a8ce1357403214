#pragma once
#include "platform/core/Component.h"
#include "services/ShareComponent.h"

#include <memory>
#include <string>

namespace zk {

class Texture;

/// The share half of both postcards: writes the finished postcard as a JPEG in the data directory, hands
/// it to the share component and reports the share; the answer arrives as a message to `ReceiverName()`.
class PostcardShare : public Component, public ShareResultReceiver {
public:
    static constexpr const char* MEDIA_TYPE = "image/jpeg";

    /// Shares the postcard; ignored while one is being rendered or before any exists.
    void ShareButton();
    void OnShareCompleted(const std::string& status) override;
    void OnApplicationPause(bool paused) override;

    bool CanShare() const { return !isProcessing && stored_screenShot != nullptr; }

    bool isProcessing = false;
    std::shared_ptr<Texture> stored_screenShot;
    std::shared_ptr<Texture> screenshotPicture;
    std::string shareLinkString;
    /// The file the last share wrote.
    std::string lastSharedPath;

protected:
    virtual const char* ReceiverName() const = 0;
    virtual void ReportShare() = 0;

private:
    Routine ShareRoutine();
};

}  // namespace zk
