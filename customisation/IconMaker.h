#pragma once
#include "economy/RewardTypes.h"
#include "platform/core/Math.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zk {

class CharacterRewardObject;
class RewardObject;
class Texture;

/// The store thumbnails of the catalogue: each item photographed from its real model (a character in its default
/// dress, a skin on its character, an accessory on the first character of the roster) or, for a track, a record
/// drawn in the track's colour, on the rarity frame of its tier. Made on the first request, kept for the app run,
/// and null (so the caller keeps its plain look) where nothing can be drawn: no GPU renderer, or no roster.
class IconMaker {
public:
    static constexpr int ICON_SIZE = 256;
    static constexpr int TURNING_FRAMES = 24;

    /// The framed icon.
    static std::shared_ptr<Texture> For(const RewardObject& reward);
    /// The item alone on a transparent background, as the icons and the group pictures show it.
    static std::shared_ptr<Texture> Photo(const RewardObject& reward);
    /// Several items on one frame (a bundle): the first in front, up to two more behind it, framed in the highest
    /// tier among them; kept under `key`.
    static std::shared_ptr<Texture> ForGroup(const std::string& key, std::span<const RewardObject* const> rewards);
    /// The character as the player dressed it (its saved skin and accessory), unframed: the hero on a postcard.
    static std::shared_ptr<Texture> Dressed(const CharacterRewardObject& character);
    /// The item turning once about its up axis in `TURNING_FRAMES` unframed pictures of one size and place; empty
    /// where nothing can be drawn. A track's record turns too.
    static const std::vector<std::shared_ptr<Texture>>& Turning(const RewardObject& reward);
    /// A record with a note on a label of `label`'s colour, drawn from shapes.
    static std::shared_ptr<Texture> TrackDisc(Color label, int size);
    /// The colour a track's record label wears: stable for its id.
    static Color TrackColor(const std::string& unlockId);
    /// Draws the rarity frame of `tier` behind `photo` (which may be null) into a new icon.
    static std::shared_ptr<Texture> Framed(const Texture* photo, RewardTier tier);

    /// Forgets every kept picture (a test that changes the catalogue).
    static void Forget();
};

}  // namespace zk
