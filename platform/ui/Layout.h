#pragma once
#include "platform/core/Math.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class RectTransform;

/// Where one rectangle sits in its parent: anchored at a point with a size (`RectTransform::Place`), or stretched
/// over the parent with insets (`RectTransform::Stretch`).
struct LayoutRect {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    bool stretch = false;
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};

    void ApplyTo(RectTransform& rect) const;
};

/// A screen's layout as data (assets/layouts/NAME.json): named rectangles, numbers, points and colours, so a layout is
/// changed without a rebuild. A file may override any entry for the taller ("tall", 9 : 19.5 phones) and the wider
/// ("wide", 3 : 4 tablets) phone shapes. An entry the file lacks is logged once and falls back to a plain default, so a
/// damaged file leaves the screen usable.
class Layout {
public:
    enum class Shape { Standard, Tall, Wide };

    /// The shape of a screen of this many pixels: taller than 9 : 17.5 is tall, wider than 2 : 3 is wide.
    static Shape ShapeOf(int width, int height);
    /// The layout NAME from the assets for the window's shape; what does not read is logged and falls back.
    static Layout Load(std::string_view name);
    static Layout Load(std::string_view name, Shape shape);
    static Layout Parse(std::string file, std::string_view text, Shape shape, std::vector<std::string>& errors);

    bool Has(std::string_view name) const;
    LayoutRect Rect(std::string_view name) const;
    void Place(RectTransform& rect, std::string_view name) const;
    float Number(std::string_view name) const;
    /// A number that is a font size, in whole points.
    int FontSize(std::string_view name) const { return static_cast<int>(Number(name)); }
    Vec2 Point(std::string_view name) const;
    Color Colour(std::string_view name) const;

    const std::string& file() const { return file_; }

private:
    void Missing(std::string_view kind, std::string_view name) const;

    std::string file_;
    std::map<std::string, LayoutRect, std::less<>> rects_;
    std::map<std::string, float, std::less<>> numbers_;
    std::map<std::string, Vec2, std::less<>> points_;
    std::map<std::string, Color, std::less<>> colours_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace zk
