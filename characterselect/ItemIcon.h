#pragma once
#include "platform/core/Math.h"

#include <string>

namespace zk {

class GameObject;
class Image;
class Text;

/// The picture of a catalogue item: a tile tinted from its icon name with the initials of its display name.
/// Items carry icon names only, so every list, popup and button draws its icons through this one look.
class ItemIcon {
public:
    /// A stable, readable tint for an icon name.
    static Color TintOf(const std::string& iconName);
    /// Puts the look on an image and, when given, its caption.
    static void Apply(Image* image, Text* caption, const std::string& iconName, const std::string& displayName);
    /// An icon image with its caption child ("Initials") under `parent`.
    static Image* Create(GameObject& parent, const std::string& name, Vec2 size);
    static Text* CaptionOf(Image* image);
};

}  // namespace zk
