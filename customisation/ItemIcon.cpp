/*
 * Fills a UI image with a reward's drawn icon or, when `IconMaker::For` returns none, with a flat
 * tile whose colour is hashed from the icon name. `Create` builds the image and its caption child,
 * `CaptionOf` finds that child again later, and `Apply` takes both and keeps them in step, so
 * initials show only where there is no picture.
 */
#include "customisation/ItemIcon.h"

#include "customisation/IconMaker.h"
#include "economy/RewardLabels.h"
#include "economy/RewardObject.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <cctype>
#include <cstdint>

namespace zk {

// Turns the hash into a hue and mutes it, so equal names share a tint and different names may
// still collide.
Color ItemIcon::TintOf(const std::string& iconName) {
    // FNV-1a keeps the tint the same on every run and machine.
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps non-ASCII names from hashing differently where plain `char`
    // is signed.
    for (unsigned char c : iconName) h = (h ^ c) * 16777619u;
    // Sector of the colour wheel, from 0 to just under 6. A remainder of 90 gives hue 1.5 and x
    // 0.5, so the pure colour is (0.5, 1, 0), muted below to (0.455, 0.73, 0.18).
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    Vec3 rgb = hue < 1   ? Vec3(1, x, 0)
               : hue < 2 ? Vec3(x, 1, 0)
               : hue < 3 ? Vec3(0, 1, x)
               : hue < 4 ? Vec3(0, x, 1)
               : hue < 5 ? Vec3(x, 0, 1)
                         : Vec3(1, 0, x);
    // Muted, so white initials stay readable on every tile.
    rgb = rgb * 0.55f + Vec3(0.18f);
    return Color(rgb.x, rgb.y, rgb.z, 1.0f);
}

void ItemIcon::Apply(Image* image, Text* caption, const RewardObject& reward) {
    std::shared_ptr<Texture> icon = image ? IconMaker::For(reward) : nullptr;
    if (image) {
        // The colour is picked before the move on the next line empties `icon`.
        image->color = icon ? Color::White() : TintOf(reward.icon);
        image->sprite = std::move(icon);
    }
    // An empty string clears initials left from an earlier reward; with no image at all the
    // caption still gets them.
    if (caption) caption->SetText(image && image->sprite ? std::string() : RewardLabels::InitialsOf(reward.RewardName()));
}

Image* ItemIcon::Create(GameObject& parent, const std::string& name, Vec2 size) {
    Image* image = Ui::CreateImage(parent, name, Color::White(), size);
    image->cornerRadius = size.x * 0.18f;
    image->raycastTarget = false;
    // The name must match the one `CaptionOf` looks up. The font follows the height: a tile 100
    // high gets size 42.
    Text* caption = Ui::CreateText(image->gameObject(), "Initials", "", static_cast<int>(size.y * 0.42f), size);
    RectOf(caption->gameObject()).Stretch();
    caption->wrap = false;
    return image;
}

Text* ItemIcon::CaptionOf(Image* image) {
    GameObject* child = image ? image->gameObject().Find("Initials") : nullptr;
    return child ? child->GetComponent<Text>() : nullptr;
}

}  // namespace zk
