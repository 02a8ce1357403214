#pragma once
#include "platform/core/Component.h"

namespace zk {

class Image;
class RectTransform;

/// Keeps a clipping window as wide as the filled part of a wipe's mask, so the text inside is revealed with it.
class WipeWindow : public Component {
public:
    Image* mask = nullptr;
    RectTransform* window = nullptr;

    /// Called every frame after the tweens have moved the fill.
    void LateUpdate() override;
};

}  // namespace zk
