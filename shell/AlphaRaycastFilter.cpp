#include "shell/AlphaRaycastFilter.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace zk {

void AlphaRaycastFilter::Awake() {
    if (!image) image = GetComponent<Image>();
    if (!image) {
        Log::Warning("AlphaRaycastFilter on '{}' has no image to filter.", name());
        return;
    }
    image->alphaHitTest = true;
    // Without the sprite's alpha every pixel counts, as an unfiltered image does.
    if (image->alphaMask.empty())
        Log::Warning("AlphaRaycastFilter on '{}': the image has no alpha mask; touches are not filtered.", name());
}

}  // namespace zk
