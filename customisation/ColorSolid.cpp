/*
 * Start creates the material and Update pushes a new colour into it only when `ObjectColor`
 * differs from the last one applied.
 */
#include "customisation/ColorSolid.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace zk {

void ColorSolid::Start() {
    Renderer* renderer = GetComponent<Renderer>();
    if (!renderer) {
        // Without a renderer no material is made, and Update then does nothing.
        Log::Warning("ColorSolid on \"{}\": no renderer to colour", gameObject().name());
        return;
    }
    materialColored = Material::Create("Mobile/Emissive", ObjectColor);
    renderer->SetMaterial(materialColored);
    currentColor = ObjectColor;
}

void ColorSolid::Update() {
    if (!materialColored || ObjectColor == currentColor) return;
    materialColored->SetColor(ObjectColor);
    currentColor = ObjectColor;
    // Setting the material again also restores it if the renderer was given another one meanwhile.
    if (Renderer* renderer = GetComponent<Renderer>()) renderer->SetMaterial(materialColored);
}

}  // namespace zk
