#pragma once
#include "platform/core/Component.h"
#include "platform/core/Easing.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>

namespace zk {

class Renderer;

/// Scrolls a texture of the renderer's shared material from `startPos` to `endPos` over twelve beats, forever.
class OffsetScrollOnBeat : public Component {
public:
    std::string shaderPropertyName;
    Vec2 startPos{0, 1};
    Vec2 endPos{0, -10};
    Ease easeType = Ease::Linear;
    Renderer* rend = nullptr;
    float timeToAnimate = 0;
    /// Seconds per beat of the scene's beat clock, set by the run that owns the clock; without it the default tempo's.
    static inline std::function<float()> beatSeconds;

    void OnEnable() override;

private:
    bool started_ = false;
};

}  // namespace zk
