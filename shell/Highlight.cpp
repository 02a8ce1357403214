#include "shell/Highlight.h"

#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "shell/OutlineAnimation.h"
#include "shell/OutlineTextAnimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

namespace zk {

namespace {

/// Rings in flight at once; a ring's step is two of its delays, so two overlap.
constexpr int OUTLINE_COUNT = 3;

/// Animation 0: one slow ring at a time; animation 1: a quicker, overlapping pulse.
std::vector<OutlineAnimationValues> Pulses(const HighlightLook& look, Vec3 startScale) {
    OutlineAnimationValues soft;
    soft.loop = true;
    soft.stepTiming = 1.6f;
    soft.stepDelay = 1.6f;
    soft.startScale = startScale;
    soft.endScale = startScale * Vec3(look.growth * 0.85f + 0.15f, look.growth * 0.85f + 0.15f, 1);
    soft.colors = Gradient::Constant(look.soft);
    OutlineAnimationValues strong = soft;
    strong.stepTiming = 1.1f;
    strong.stepDelay = 0.55f;
    strong.endScale = startScale * Vec3(look.growth, look.growth, 1);
    strong.colors = Gradient::TwoColors(look.strong, Color(1, 1, 1, 1));
    return {soft, strong};
}

}  // namespace

HighlightLook HighlightLook::From(const Layout& layout) {
    HighlightLook look;
    look.strong = layout.Colour("highlightStrong");
    look.soft = layout.Colour("highlightSoft");
    look.ringWidth = layout.Number("highlightRingWidth");
    look.growth = layout.Number("highlightGrowth");
    return look;
}

namespace Highlight {

std::shared_ptr<Texture> RingSprite(Vec2 size, float cornerRadius, float ringWidth) {
    // Tabs and prompts come in a few sizes; each ring is drawn once and shared.
    static std::map<std::array<int, 4>, std::shared_ptr<Texture>> drawn;
    const std::array<int, 4> key{static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(cornerRadius),
                                 static_cast<int>(ringWidth * 4)};
    if (const auto it = drawn.find(key); it != drawn.end()) return it->second;
    const float pad = 2.0f * ringWidth;
    const int w = std::max(4, static_cast<int>(std::ceil(size.x + 2 * pad)));
    const int h = std::max(4, static_cast<int>(std::ceil(size.y + 2 * pad)));
    const Vec2 centre(static_cast<float>(w) / 2, static_cast<float>(h) / 2);
    const float radius = std::min(cornerRadius, std::min(size.x, size.y) / 2);
    return drawn[key] = TextureArt::WhiteWithAlphaMirrored(w, h, true, [&](Vec2 p) {
               const float edge = std::fabs(TextureArt::RoundedBox(p, centre, size / 2.0f, radius));
               // A solid stroke with a glow that falls off over the pad on both sides.
               const float glow = 0.45f * std::clamp(1.0f - edge / pad, 0.0f, 1.0f);
               return std::max(TextureArt::Cover(edge - ringWidth / 2), glow * glow * 2.0f);
           });
}

OutlineAnimation* AroundButton(GameObject& target, const HighlightLook& look, float cornerRadius) {
    GameObject* element = Ui::CreateElement(target, "Highlight");
    RectOf(*element).Stretch();
    const Vec2 size = RectOf(target).size();
    const auto* face = target.GetComponent<Image>();
    const float pad = 2.0f * look.ringWidth;
    for (int i = 0; i < OUTLINE_COUNT; ++i) {
        Image* ring = Ui::CreateImage(*element, "Outline " + std::to_string(i), Color::White(), size);
        ring->raycastTarget = false;
    }
    auto* animation = element->AddComponent<OutlineAnimation>();
    if (cornerRadius < 0) cornerRadius = face ? face->cornerRadius : 0.0f;
    animation->outlineSprite = RingSprite(size, cornerRadius, look.ringWidth);
    animation->Setup();
    // Outlines are ten times the element; a tenth, widened by the glow's pad, puts the ring on the element's edge.
    const Vec3 start(0.1f * (size.x + 2 * pad) / std::max(size.x, 1.0f), 0.1f * (size.y + 2 * pad) / std::max(size.y, 1.0f), 1);
    animation->animations = Pulses(look, start);
    return animation;
}

OutlineTextAnimation* AroundText(Text& text, const HighlightLook& look) {
    GameObject* element = Ui::CreateElement(text.gameObject(), "Highlight");
    RectOf(*element).Stretch();
    const Vec2 size = RectOf(text.gameObject()).size();
    for (int i = 0; i < OUTLINE_COUNT; ++i) {
        Text* copy = Ui::CreateText(*element, "Outline " + std::to_string(i), "", text.fontSize, size);
        copy->alignment = text.alignment;
        copy->wrap = text.wrap;
        copy->bestFit = text.bestFit;
        copy->maxSize = text.maxSize;
    }
    auto* animation = element->AddComponent<OutlineTextAnimation>();
    animation->targetText = &text;
    animation->Setup();
    // A label's echo stays close and in the label's own colour, so the words stay readable while it swells.
    HighlightLook echo = look;
    echo.growth = 1.0f + (look.growth - 1.0f) * 0.4f;
    echo.soft = text.color;
    echo.strong = text.color;
    animation->animations = Pulses(echo, Vec3(1));
    return animation;
}

}  // namespace Highlight

}  // namespace zk
