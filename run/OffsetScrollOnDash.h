#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace zk {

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
};

}  // namespace zk
