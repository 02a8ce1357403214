#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>

namespace zk {

class Camera;
class Renderer;

/// Scrolls a texture of the renderer's shared material with the height the main camera has climbed.
class OffsetScrollOnDash : public Component {
public:
    std::string shaderPropertyName;
    Renderer* rend = nullptr;
    Vec2 currentOffset{0, 0};

    void OnEnable() override;
    void Update() override;

private:
    bool started_ = false;
    /// The main camera, found once: looking it up sorts every camera.
    Ref<Camera> camera_;
};

}  // namespace zk
