#pragma once
#include "economy/DateTime.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace zk {

class Texture;

/// "yyyy-MM-dd-HHmmss.jpg" of a local time: two postcards within one second share a name.
std::string PostcardFileName(const DateTime& localTime);
/// Encodes the picture as JPEG into `dir` under `PostcardFileName(localTime)`; the path, or empty (logged).
std::string WritePostcard(const Texture& picture, const std::string& dir, const DateTime& localTime);
/// A "file://" address of an absolute path, every byte outside the unreserved set and '/' percent-encoded,
/// so a name can never end the address early or add a query to it.
std::string FileUrl(const std::string& absolutePath);

/// What a postcard shows besides its photo.
struct PostcardContent {
    /// The photo (may be null: the card then shows its background colour there).
    std::shared_ptr<Texture> photo;
    /// The number printed on the card with thousands separators; below zero prints nothing.
    int score = -1;
    /// The battery indicator: fill 0..1 in the battery colour, which also borders the card.
    float batteryLevel = 1.0f;
    Color batteryColor{0.2f, 0.85f, 0.3f, 1.0f};
    /// The hero's picture on a clear ground, standing on the card over the photo's corner like a sticker; may be null.
    std::shared_ptr<Texture> model;
    /// The prize card's lines: the rarity line in its colour and the prize's name; empty ones are left out.
    std::string subText;
    Color subTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string name;
};

/// Composes a postcard on the CPU: the photo framed in the battery colour with the score on a board, the battery
/// indicator, the prize's lines and the hero's picture.
class PostcardComposer {
public:
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 720;
    static constexpr int BORDER = 24;
    static constexpr int PHOTO_SIZE = WIDTH - 2 * BORDER;

    static std::shared_ptr<Texture> Compose(const PostcardContent& content);
};

}  // namespace zk
