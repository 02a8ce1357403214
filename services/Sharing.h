#pragma once
#include "platform/core/Component.h"

namespace zk {

/// The screenshot and postcard service of a run. Pictures need the postcard layout, which comes with
/// the sharing screen; until then the calls only count, so the run's flow is the final one.
class Sharing : public Component {
public:
    void CaptureScreenshot() { ++screenshotsTaken; }
    void GeneratePostcard() { ++postcardsGenerated; }
    void SetSharingCameraEnabled(bool enabled) { sharingCamEnabled = enabled; }

    int screenshotsTaken = 0;
    int postcardsGenerated = 0;
    bool sharingCamEnabled = false;
};

}  // namespace zk
