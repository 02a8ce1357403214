#pragma once
#include <cmath>

/// Density-independent pixels: 1 dp is 1 pixel at 160 dots per inch. The 540 x 960 reference canvas stands for a
/// 5.5-inch phone, so one canvas unit is a fixed physical size and a dp is a fixed number of canvas units.
namespace zk::Density {

inline constexpr float DP_PER_INCH = 160.0f;
inline constexpr float REFERENCE_DIAGONAL_INCHES = 5.5f;
inline constexpr float REFERENCE_WIDTH = 540.0f;
inline constexpr float REFERENCE_HEIGHT = 960.0f;
/// The smallest touch target, in dp, of any control in either dimension.
inline constexpr float MIN_TOUCH_DP = 48.0f;

/// Canvas units per inch of the reference phone (about 200).
inline float CanvasUnitsPerInch() { return std::hypot(REFERENCE_WIDTH, REFERENCE_HEIGHT) / REFERENCE_DIAGONAL_INCHES; }
inline float DpToCanvas(float dp) { return dp * CanvasUnitsPerInch() / DP_PER_INCH; }
inline float CanvasToDp(float units) { return units * DP_PER_INCH / CanvasUnitsPerInch(); }
/// The smallest touch target in canvas units (about 60).
inline float MinTouchCanvas() { return DpToCanvas(MIN_TOUCH_DP); }

}  // namespace zk::Density
