/*
 * Gathers triangles into shared vertex and index arrays, cut into commands where the drawing state
 * changes. The setters only remember state; it is compared with the last command when geometry
 * arrives, so a state nobody draws with leaves no command. Only neighbouring runs merge, which
 * keeps the back-to-front order.
 */
#include "platform/ui/UiDraw.h"

namespace zk {

void UiDrawList::Clear() {
    camera_ = nullptr;
    world_ = false;
    order_ = 0;
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

void UiDrawList::SetState(const UiTextureRef& texture, const Rect* clip) {
    texture_ = texture;
    clipped_ = clip != nullptr;
    clip_ = clip ? *clip : Rect{};
}

UiDrawCommand& UiDrawList::Current() {
    if (!commands_.empty()) {
        UiDrawCommand& last = commands_.back();
        // Two unclipped states match whatever their rectangles hold.
        const bool sameClip = last.clipped == clipped_ &&
                              (!clipped_ || (last.clip.x == clip_.x && last.clip.y == clip_.y && last.clip.width == clip_.width &&
                                             last.clip.height == clip_.height));
        if (last.texture == texture_ && last.camera == camera_ && last.world == world_ && last.layer == layer_ &&
            last.order == order_ && sameClip)
            return last;
    }
    // The run starts at the current end of the indices, so callers fetch the command before
    // appending theirs.
    commands_.push_back({texture_, camera_, world_, layer_, order_, clip_, clipped_, static_cast<uint32_t>(indices_.size()), 0});
    return commands_.back();
}

void UiDrawList::AddQuad(const UiDrawVertex& bl, const UiDrawVertex& br, const UiDrawVertex& tr, const UiDrawVertex& tl) {
    UiDrawCommand& cmd = Current();
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back(bl);
    vertices_.push_back(br);
    vertices_.push_back(tr);
    vertices_.push_back(tl);
    // Two triangles share the diagonal from bottom-left to top-right: with base 8 the indices are
    // 8, 9, 10 and 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    cmd.indexCount += 6;
}

void UiDrawList::AddTriangle(const UiDrawVertex& a, const UiDrawVertex& b, const UiDrawVertex& c) {
    UiDrawCommand& cmd = Current();
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    for (uint32_t i : {0u, 1u, 2u}) indices_.push_back(base + i);
    cmd.indexCount += 3;
}

}  // namespace zk
