#pragma once
#include "platform/core/Component.h"

#include <memory>

namespace zk {

class Camera;
class CanvasGroup;
class Material;

/// The dim sheet behind the panel's models: drawn by the panel's own camera (over the scene, under the panel's
/// texts), it fades with the panel's group, and the camera only runs while the panel can be seen.
class PrizeBackdrop : public Component {
public:
    CanvasGroup* group = nullptr;
    Camera* prizeCamera = nullptr;
    std::shared_ptr<Material> material;
    float maxAlpha = 0.88f;

    void LateUpdate() override;
};

}  // namespace zk
