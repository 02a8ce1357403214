#pragma once
#include "platform/core/Component.h"

#include <string>

namespace zk {

/// A short banner at the top of the screen showing one notification, fading out after `SHOW_SECONDS`.
class NotificationToast : public Component {
public:
    static constexpr float SHOW_SECONDS = 5.0f;
    static constexpr float FADE_SECONDS = 0.5f;

    /// Makes every shown notification raise a toast (once; further calls do nothing).
    static void Follow();
    /// Builds a toast on its own canvas in the persistent scene, so a scene change does not cut it short.
    static NotificationToast* Show(const std::string& title, const std::string& body);

    void Start() override;

private:
    Routine Run();
};

}  // namespace zk
