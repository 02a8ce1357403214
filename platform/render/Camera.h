#pragma once
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class CameraClearFlags : uint8_t {
    /// Clears colour to `backgroundColor` and depth.
    SolidColor,
    /// Clears depth only: draws over what earlier cameras drew.
    Depth,
    Nothing,
};

/// The six planes of a camera's view volume (normals pointing inside).
struct Frustum {
    Vec4 planes[6];
    /// Whether world bounds touch the volume.
    bool Sees(const Bounds& bounds) const;
};

/// Looks along its transform's +z with +y up. Cameras draw in ascending `depth`; each draws the
/// renderers whose layer is in `cullingMask`, into its viewport `rect` (0..1 of the target) of the
/// screen or of `targetTexture`.
class Camera : public Component {
public:
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view's height in world units when orthographic.
    float orthographicSize = 5.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = LayerMask::EVERYTHING;
    float depth = 0;
    /// Set for the 3D part of an interface panel (a prize on a reveal): the camera draws within the interface pass,
    /// after the 2D of lower orders and beneath that of this order and above, so the panel covers what lies under it
    /// whole. Unset: it draws with the scene, before the interface.
    std::optional<int> interfaceOrder;
    Rect rect{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> targetTexture;
    /// A photo studio's lighting: a camera that photographs a model on its own (an icon) lights it with this sun
    /// and ambient instead of the scene's, without fog, and draws unlit surfaces lit so the model shows its shape.
    struct StudioLight {
        Vec3 direction{0.0f, -1.0f, 0.0f};
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
        Color ambient{0.4f, 0.4f, 0.4f, 1.0f};
    };
    std::optional<StudioLight> studioLight;
    /// A full-viewport effect applied to what is in the camera's viewport after it drew: "" (none) or
    /// "Glitch" (slices of the picture jump sideways and the colours split). Its floats: "_Intensity"
    /// (0..1, default 1).
    std::string imageEffect;
    void SetEffectFloat(std::string_view name, float value);
    float GetEffectFloat(std::string_view name) const;

    /// The enabled camera tagged "MainCamera", or else the first enabled camera; null if none.
    static Camera* main();
    /// Enabled cameras on active objects, in ascending depth (stable for equal depths).
    static const std::vector<Camera*>& allCameras();

    /// Size in pixels of what it draws into (its viewport of the screen or target).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    /// Pixels from the bottom-left of the screen (or target), inside the camera's viewport; z is the
    /// distance along the view direction.
    Vec3 WorldToScreenPoint(const Vec3& worldPos) const;
    /// x, y in 0..1 of the viewport; z as above.
    Vec3 WorldToViewportPoint(const Vec3& worldPos) const;
    /// From the camera through a screen pixel (bottom-left origin of the screen).
    Ray ScreenPointToRay(const Vec2& screenPos) const;
    Ray ViewportPointToRay(const Vec2& viewportPos) const;
    /// x, y in 0..1 of the viewport, z the distance in front of the camera.
    Vec3 ViewportToWorldPoint(const Vec3& viewportPos) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPos) const;

    /// Draws this camera now, even while disabled, into its target (a photo into a render texture);
    /// false (logged) without a GPU renderer.
    bool Render();

    /// Whether world bounds touch the view volume (what visibility uses).
    bool SeesBounds(const Bounds& bounds) const { return frustum().Sees(bounds); }
    Frustum frustum() const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Where the viewport starts on its screen or target, in pixels.
    Vec2 ViewportOrigin() const;
    struct EffectFloat {
        std::string name;
        float value;
    };
    std::vector<EffectFloat> effectFloats_;
    size_t slot_ = SIZE_MAX;
    static inline std::vector<Camera*> enabled_;
    static inline std::vector<Camera*> sorted_;
};

}  // namespace zk
