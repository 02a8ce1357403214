#pragma once
#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace zk {

class Image;
class Texture;

/// Turns an item on an image by stepping through its pictures from `IconMaker::Turning`: the pictures are drawn
/// once, so a turning spotlight costs a sprite swap a frame and allocates nothing.
class TurningIcon : public Component {
public:
    static constexpr float FRAMES_PER_SECOND = 12.0f;

    /// Called once when added; the image to turn is a sibling.
    void Awake() override;
    void Update() override;

    /// Shows `frames` (kept by their maker for the app run) turning from the first; none stops and shows `still`.
    void Play(const std::vector<std::shared_ptr<Texture>>* frames, const std::shared_ptr<Texture>& still);
    bool playing() const { return frames_ && !frames_->empty(); }

private:
    Image* image_ = nullptr;
    const std::vector<std::shared_ptr<Texture>>* frames_ = nullptr;
    float timeSec_ = 0.0f;
    size_t shown_ = 0;
};

}  // namespace zk
