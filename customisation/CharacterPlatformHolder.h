#pragma once
#include "customisation/CharacterTypes.h"
#include "platform/core/Singleton.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zk {

class CharacterRig;
class CharacterRotatingPlatform;

/// The carousel: one platform per roster group in a vertical column. Sideways drags turn the current
/// platform, vertical drags move the column; releases snap to a character. The character facing the
/// camera is the roster's current character while the screen is open.
class CharacterPlatformHolder : public SceneInstance<CharacterPlatformHolder> {
public:
    void Awake() override;
    /// Called once before the first frame; the roster exists. Builds the column and plays the entry animation.
    void Start() override;
    void OnDestroy() override;

    void StartSnap();
    void RotatePlatform(Vec2 deltaPosition);
    void DragCamera(Vec2 deltaPosition);
    void SelectPlatform(int32_t _index);
    /// Snaps to the nearest character of the nearest platform.
    void CalculateSnapTo();
    void SnapTo(int32_t _platform, int32_t _character);
    /// Snaps to the first place holding the character; nothing when no platform holds it.
    void SnapTo(const CharacterRewardObject& _character);
    void HighlightCharacter(int32_t _platform, int32_t _characterIndex);
    void SetVerticalPlatformArrows();
    CharacterRig* GetCurrentCharacterRig() const;
    /// The rig of the first place holding the character, or the rig at platform 0, index 0.
    CharacterRig* GetCharacterRig(const CharacterRewardObject& _character) const;
    void NextCharacter();
    void PreviousCharacter();
    void UpPlatform();
    void DownPlatform();

    /// A plain round platform with the default ring.
    static Prefab DefaultPlatformPrefab();
    /// A coil spring standing between two platforms.
    static Prefab DefaultCoilPrefab();

    /// Drags and snaps are ignored while false: until the entry animation ends and while a popup covers the screen.
    static inline bool canSpin = false;

    Vec3 selectedPlatformPosition{0.0f};
    /// Vertical distance between two platforms, in world units.
    float platformDistance = 3.0f;
    Prefab basePlatformPrefab = DefaultPlatformPrefab();
    Prefab platformCoilPrefab = DefaultCoilPrefab();
    std::vector<CharacterRotatingPlatform*> characterPlatformChildren;
    std::vector<GameObject*> platformCoilChildren;
    CharacterRotatingPlatform* currentCharacterPlatform = nullptr;
    const CharacterRewardObject* currentCharacter = nullptr;
    int32_t currentPlatformIndex = 0;
    int32_t currentCharacterIndex = 0;
    std::vector<int32_t> pastCharacterIndices;
    /// Height of the column in world units: platformDistance × p shows platform p.
    float dragPercentage = 0.0f;
    bool isSnapping = false;

    /// The select screen's part of a highlight: refresh its labels and buttons, switch the music to the character's track.
    std::function<void(const CharacterRewardObject&)> onCharacterHighlighted;
    /// The entry animation's column move has ended (the select screen shows the character name).
    std::function<void()> onEntryFinished;
    /// The select screen's up and down arrows.
    GameObject* upArrow = nullptr;
    GameObject* downArrow = nullptr;

private:
    void BuildColumn();
    void SetColumnHeight(float height);
    /// Tweens the platform's turn to `to` degrees; the platform owns the tween.
    void TweenRotation(CharacterRotatingPlatform& platform, float from, float to, float seconds, bool endsEntry);
    int32_t PlatformCount() const { return static_cast<int32_t>(characterPlatformChildren.size()); }
    /// Platform and index of the first place with that id, or (-1, -1).
    std::pair<int32_t, int32_t> Find(const std::string& unlockId) const;
};

}  // namespace zk
