#pragma once
#include "platform/core/Component.h"

namespace zk {

class Image;

/// Lets touches through the transparent pixels of its image's sprite, so a round button takes only round taps.
class AlphaRaycastFilter : public Component {
public:
    /// The image it filters; the one on its own object when null at Awake.
    Image* image = nullptr;

    void Awake() override;
};

}  // namespace zk
