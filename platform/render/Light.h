#pragma once
#include "platform/core/Component.h"

#include <vector>

namespace zk {

/// A directional light shining along its transform's +z. The first enabled one lights the world;
/// without one, RenderSettings' default sun does.
class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;

    ~Light() override;
    static Light* active();
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Light*> enabled_;
};

}  // namespace zk
