/*
 * Collects 2D triangles in shared vertex and index vectors, beside a command list that cuts the
 * index vector into ranges, one per run of equal draw state. Adding geometry goes through Begin,
 * which picks the command to grow; the caller then appends its indices and raises that command's
 * indexCount. SortedCommands works on a copy, so the submission list keeps its order, and
 * sortedValid_ tells whether the copy still matches.
 */
#include "platform/render/UiBatch.h"

#include <algorithm>

namespace zk {

UiBatch& UiBatch::Get() {
    static UiBatch batch;
    return batch;
}

UiBatch::Command& UiBatch::Begin(const Texture* texture, const Rect* clip, int order, UiTarget target) {
    // Needed even when the last command is reused: its indexCount is about to grow, and the sorted
    // copy holds the old count.
    sortedValid_ = false;
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    if (!commands_.empty()) {
        // Consecutive submissions with the same state share one command.
        Command& last = commands_.back();
        const bool sameClip = clip ? (last.clipped && last.clip.x == clip->x && last.clip.y == clip->y &&
                                      last.clip.width == clip->width && last.clip.height == clip->height)
                                   : !last.clipped;
        if (last.texture == texture && sameClip && last.order == order && last.target.kind == target.kind &&
            last.target.camera == target.camera && last.target.layer == target.layer && last.firstIndex + last.indexCount == first)
            return last;
    }
    commands_.push_back(
        {target, order, static_cast<uint32_t>(commands_.size()), texture, clip != nullptr, clip ? *clip : Rect{}, first, 0});
    // The reference points into commands_, so it holds only until the next push_back there.
    return commands_.back();
}

void UiBatch::AddQuad(const Vec3 (&corners)[4], Vec2 uvMin, Vec2 uvMax, const Color& color, const Texture* texture, const Rect* clip,
                      int order, UiTarget target) {
    Command& cmd = Begin(texture, clip, order, target);
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({corners[0], {uvMin.x, uvMin.y}, color});
    vertices_.push_back({corners[1], {uvMax.x, uvMin.y}, color});
    vertices_.push_back({corners[2], {uvMax.x, uvMax.y}, color});
    vertices_.push_back({corners[3], {uvMin.x, uvMax.y}, color});
    // Indices are absolute in the shared vector: with 8 vertices already stored, the quad adds 8,
    // 9, 10, 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    cmd.indexCount += 6;
}

void UiBatch::AddRect(const Rect& r, const Color& color, const Texture* texture, Vec2 uvMin, Vec2 uvMax, const Rect* clip, int order,
                      UiTarget target) {
    const Vec3 corners[4] = {{r.x, r.y, 0}, {r.x + r.width, r.y, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x, r.y + r.height, 0}};
    AddQuad(corners, uvMin, uvMax, color, texture, clip, order, target);
}

void UiBatch::AddTriangles(std::span<const UiVertex> vertices, std::span<const uint32_t> indices, const Texture* texture,
                           const Rect* clip, int order, UiTarget target) {
    if (vertices.empty() || indices.empty()) return;
    Command& cmd = Begin(texture, clip, order, target);
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (uint32_t i : indices)
        if (i < vertices.size()) {
            indices_.push_back(base + i);
            ++cmd.indexCount;
        }
    // Keep whole triangles even when a bad index was dropped.
    while (cmd.indexCount % 3 != 0) {
        // Vector and count shrink together, so the command's range still ends where the next
        // indices will start.
        indices_.pop_back();
        --cmd.indexCount;
    }
}

void UiBatch::RunSubmitter() {
    if (submitter_) submitter_(*this);
}

const std::vector<UiBatch::Command>& UiBatch::SortedCommands() {
    // Each camera and the overlay ask for the order; it is worked out once per change.
    if (sortedValid_) return sorted_;
    sortedValid_ = true;
    sorted_.assign(commands_.begin(), commands_.end());
    // std::sort is not stable, so sequence settles equal orders. Camera and layer are not
    // compared: commands of one kind for different cameras are mixed by order.
    std::sort(sorted_.begin(), sorted_.end(), [](const Command& a, const Command& b) {
        if (a.target.kind != b.target.kind) return a.target.kind < b.target.kind;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    return sorted_;
}

void UiBatch::Rewind(const Mark& mark) {
    // A mark with more commands than the batch now holds predates a Clear or a deeper Rewind, and
    // is ignored.
    if (mark.commands > commands_.size()) return;
    vertices_.resize(std::min(mark.vertices, vertices_.size()));
    indices_.resize(std::min(mark.indices, indices_.size()));
    commands_.resize(mark.commands);
    // The last kept command may have grown after the mark.
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // A command starting at index 6 that grew to 12 indices is cut back to 6 when the mark
        // stood at 12 indices.
        if (last.firstIndex + last.indexCount > indices_.size())
            last.indexCount = static_cast<uint32_t>(indices_.size()) - last.firstIndex;
    }
    sortedValid_ = false;
}

void UiBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    sorted_.clear();
    // An empty sorted copy already matches an empty command list.
    sortedValid_ = true;
}

}  // namespace zk
