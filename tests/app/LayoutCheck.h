#pragma once
#include "platform/core/Application.h"

#include <string>
#include <vector>

namespace zk::testing {

/// What a screen must hold to: readable, uncovered texts inside their rectangles, controls inside the safe area and
/// clear of the 3D models, and enough contrast between a text and the flat colours behind it.
struct LayoutRules {
    /// The kinds of fault a check looks for.
    enum Kind : unsigned { Overlaps = 1, TextFit = 2, SafeArea = 4, Models = 8, Contrast = 16, All = 31 };
    unsigned kinds = All;
    /// Smallest text size, in units of the 540 × 960 reference canvas, at a text scale of one.
    float minTextSize = 14.0f;
    /// The player's text scale: texts are asked to be this much larger, so the smallest size grows with it.
    float textScale = 1.0f;
    float minContrast = 4.5f;
    /// Overlaps thinner than this many screen pixels are rounding, not faults.
    float tolerancePx = 2.0f;
    Rect safeArea{};
};

/// Every fault of what the interface draws now (and the character models the cameras show), one readable line each:
/// the kind of fault, the elements by their object paths and their screen rectangles. A text and an image meant to
/// lie together (a label on its button, an icon in its panel) are parent and child; an image that covers an element
/// whole is a panel over it, and what it covers is not judged.
std::vector<std::string> FindLayoutFaults(const LayoutRules& rules);

}  // namespace zk::testing
