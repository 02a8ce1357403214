#pragma once
#include "platform/core/Math.h"

#include <memory>

namespace zk {

class GameObject;
class Layout;
class OutlineAnimation;
class OutlineTextAnimation;
class Text;
class Texture;

/// How a screen's attention highlights look, from its layout: the colours of the strong pulse (animation 1, the one
/// thing to press) and of the soft one (animation 0, when another highlight is on), the ring's width and how far a
/// ring grows before it fades.
struct HighlightLook {
    Color strong{1, 0.9f, 0.4f, 1};
    Color soft{0.6f, 0.8f, 1, 1};
    float ringWidth = 5.0f;
    float growth = 1.3f;

    /// "highlightStrong", "highlightSoft", "highlightRingWidth" and "highlightGrowth" of `layout`.
    static HighlightLook From(const Layout& layout);
};

namespace Highlight {

/// Rings that pulse out of the edge of `target` (a button or panel, whose rounded corners they follow), on a child
/// element named "Highlight" over it; `Show(1)` pulses strongly, `Show(0)` softly, both until `Reset`. A negative
/// `cornerRadius` takes the target image's own.
OutlineAnimation* AroundButton(GameObject& target, const HighlightLook& look, float cornerRadius = -1.0f);
/// Copies of `text` that swell off it and fade, on a child element of the text.
OutlineTextAnimation* AroundText(Text& text, const HighlightLook& look);
/// A glowing ring along the edge of a rounded rectangle of `size` canvas units, with room for the glow around it.
std::shared_ptr<Texture> RingSprite(Vec2 size, float cornerRadius, float ringWidth);

}  // namespace Highlight

}  // namespace zk
