#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace zk {

class Material;

/// Gives its object's renderer a material of its own in one flat emissive colour, and follows
/// `ObjectColor` whenever it changes.
class ColorSolid : public Component {
public:
    void Start() override;
    void Update() override;

    Color ObjectColor = Color::White();
    Color currentColor = Color::White();
    std::shared_ptr<Material> materialColored;
};

}  // namespace zk
