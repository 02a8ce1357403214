#pragma once
#include "platform/core/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace zk {

class Texture;

/// What the postcards need from the screens above this layer; each is set by the run (or left empty,
/// and a plain default is used).
struct SharingHooks {
    /// The run's score.
    static inline std::function<int()> runScore;
    /// The current character's name, which decides the photo's angle.
    static inline std::function<std::string()> characterName;
    /// The phone's charge 0..1 and the battery state's colour, for the postcard's indicator.
    static inline std::function<float()> batteryLevel;
    static inline std::function<Color()> batteryColor;
    /// The localised share text before the store link.
    static inline std::function<std::string()> shareDescription;
    /// Shows (true) or takes down (false) the mini-load overlay.
    static inline std::function<void(bool)> miniLoad;
    /// The run camera's portal effect, and hiding the run's experience and score panel.
    static inline std::function<void()> playPortalEffect;
    static inline std::function<void()> hideRunPanels;
    /// The current character as the player dressed it, on a clear ground, for the run postcard; null for none.
    static inline std::function<std::shared_ptr<Texture>()> heroPicture;
    /// The English name of the first prize the prize reveal shows, and its sub-text, for the prize postcard.
    static inline std::function<std::string()> prizeName;
};

}  // namespace zk
