#pragma once
#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace zk {

class Camera;

/// The root of an interface tree. A screen-space canvas lies over every camera and scales its reference
/// resolution into the window so the whole reference area stays visible; a world-space canvas is placed in the
/// scene by its transform and keeps the size of its rect transform.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher orders draw later and take touches first.
    int sortingOrder = 0;
    Vec2 referenceResolution{540, 960};
    /// A screen-space canvas given to a camera is drawn right after that camera's scene (the run's interface camera).
    const Camera* renderCamera = nullptr;
    /// For a world-space canvas: how touches find it, world point to screen pixels (false when behind the camera).
    /// When unset the main camera's projection is used.
    std::function<bool(Vec3 worldPos, Vec2& screenPos)> worldToScreen;
    /// World-space canvases: world point to screen pixels through `worldToScreen` or the main camera.
    bool ProjectToScreen(Vec3 worldPos, Vec2& screenPos) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Canvas units to screen pixels.
    float scaleFactor() const { return scaleFactor_; }
    /// Fits a screen-space canvas to the current window; the interface system calls it every frame.
    void FitToScreen();

    /// Every enabled canvas, sorted by sorting order (stable in creation order).
    static const std::vector<Canvas*>& All();

private:
    float scaleFactor_ = 1.0f;
    uint64_t creationIndex_ = 0;
    static inline std::vector<Canvas*> all_;
    static inline uint64_t nextIndex_ = 0;
};

/// Clips the drawing and the touches of everything below it to its own rectangle (scroll views use one).
class RectMask final : public Component {};

}  // namespace zk
