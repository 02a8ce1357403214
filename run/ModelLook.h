#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace zk {

class Material;
class Renderer;

/// The look of one block model: its base colour and whether it is lit (glowing) or dimmed. Lit and
/// unlit looks of a colour are shared materials, so switching them allocates nothing once warm.
class ModelLook : public Component {
public:
    Color baseColor;
    bool lit = true;
    bool visible = true;
    Renderer* renderer = nullptr;

    /// Takes the lit and dimmed materials of `color`; each look keeps both, so switching allocates nothing.
    void SetBaseColor(Color color);
    void Apply();
    static std::shared_ptr<Material> SharedMaterial(Color color, bool lit);

private:
    std::shared_ptr<Material> litMaterial_;
    std::shared_ptr<Material> dimMaterial_;
};

}  // namespace zk
