#pragma once
#include "platform/core/Math.h"

#include <string>

namespace zk {

class GameObject;
class Image;
class RewardObject;
class Text;

/// The picture of a catalogue item on an image: its icon from `IconMaker`, or, where none can be drawn (no GPU),
/// a tile tinted from its icon name with the initials of its display name. Every list, popup, button and wheel
/// shows items through this one look.
class ItemIcon {
public:
    /// A stable, readable tint for an icon name.
    static Color TintOf(const std::string& iconName);
    /// Puts the item's look on an image and, when given, its caption.
    static void Apply(Image* image, Text* caption, const RewardObject& reward);
    /// An icon image with its caption child ("Initials") under `parent`.
    static Image* Create(GameObject& parent, const std::string& name, Vec2 size);
    static Text* CaptionOf(Image* image);
};

}  // namespace zk
