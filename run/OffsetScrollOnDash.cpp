/*
 * Takes the main camera's height each frame and writes it as a vertical texture offset, using the
 * renderer that the first OnEnable looked up.
 */
#include "run/OffsetScrollOnDash.h"

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace zk {

void OffsetScrollOnDash::OnEnable() {
    if (started_) return;
    started_ = true;
    rend = GetComponent<Renderer>();
    if (shaderPropertyName.empty()) shaderPropertyName = "_MainTex";
    if (rend && rend->sharedMaterial()) currentOffset = rend->sharedMaterial()->GetTextureOffset(shaderPropertyName);
}

void OffsetScrollOnDash::Update() {
    if (!camera_) camera_ = Camera::main();
    const Camera* camera = camera_.get();
    if (!camera || !rend || !rend->sharedMaterial()) return;
    // Fifteen units of height shift the texture by one whole repeat, so a camera at 30 gives an
    // offset of 2.
    currentOffset = Vec2(0, camera->transform().position().y / 15.0f);
    rend->sharedMaterial()->SetTextureOffset(shaderPropertyName, currentOffset);
}

}  // namespace zk
