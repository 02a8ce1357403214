#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace zk {

/// A ribbon behind a moving object, facing the camera. Points older than `timeSec` fade away.
class TrailRenderer : public Renderer {
public:
    struct Point {
        Vec3 position;
        double bornSec;
    };

    TrailRenderer();

    /// Seconds a point of the trail lives.
    float timeSec = 0.5f;
    /// Width along the trail (0 = at the object, 1 = the tail), times `widthMultiplier`.
    AnimationCurve widthCurve = AnimationCurve::Constant(0, 1, 1);
    float widthMultiplier = 0.2f;
    /// Colour along the trail (0 = at the object, 1 = the tail).
    Gradient colorGradient = Gradient::TwoColors(Color::White(), Color::White().WithAlpha(0));
    /// A new point is added once the object moved this far from the last one.
    float minVertexDistance = 0.1f;
    /// Vertices that round each end and each bend of the ribbon, as a look authors them; the ribbon is drawn
    /// with flat ends and mitred bends whatever they say.
    int numCapVertices = 0;
    int numCornerVertices = 0;
    bool emitting = true;
    int maxPoints = 256;

    /// The two ends of the width and colour along the trail; setting one makes that property a straight
    /// blend between the ends.
    float startWidth() const { return WidthAt(0); }
    float endWidth() const { return WidthAt(1); }
    void SetStartWidth(float width);
    void SetEndWidth(float width);
    Color startColor() const { return colorGradient.Evaluate(0); }
    Color endColor() const { return colorGradient.Evaluate(1); }
    void SetStartColor(const Color& color) { colorGradient = Gradient::TwoColors(color, endColor()); }
    void SetEndColor(const Color& color) { colorGradient = Gradient::TwoColors(startColor(), color); }

    void Clear();
    const std::vector<Point>& points() const { return points_; }
    float WidthAt(float t01) const { return widthCurve.Evaluate(t01) * widthMultiplier; }
    /// Position along the trail from the head, in [0, 1] for the point at `index`.
    float Age01(size_t index) const;

    void OnEnable() override;
    void LateUpdate() override;
    bool GetWorldBounds(Bounds& out) const override;

private:
    std::vector<Point> points_;
};

}  // namespace zk
