#pragma once
#include "characterselect/CustomSelectTypes.h"
#include "customisation/CharacterTypes.h"
#include "economy/CharacterSaveData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

#include <functional>
#include <string>
#include <vector>

namespace zk {

class AnimatedUIMovement;
class Button;
class CharacterPlatformHolder;
class CharacterRig;
class GameObject;
class HelpButton;
class Image;
class ItemTogglePrefab;
class NewItemsTracker;
class PlatformDrag;
class RectTransform;
class ScrollRect;
class Text;
class ThemeButtonPrefab;
class ToggleGroup;
class TrackRewardObject;

/// The character select screen: the carousel of characters, the play (or buy) button, the skins, accessories
/// and music tabs with their item lists, the purchase popup and the rental wheel for a rewarded video. Leaving
/// with the play button saves what the character on show wears and makes it the current character.
class CharacterSelect : public SceneInstance<CharacterSelect> {
public:
    /// Called once at creation: becomes `instance`, builds the screen's widgets, hides the game's title.
    void Awake() override;
    /// Called once before the first frame; the carousel and every manager of the scene exist.
    void Start() override;
    void OnDestroy() override;

    // Bound to the screen's controls.
    void OnCharacterButton();
    void OnPlayButton();
    void OnTabSelected(CustomSelectState _state);
    void OnClosePopup();
    void LockedCharacterBack();
    void WatchRentalAd();
    void WheelAdCallback(bool validated);

    /// Refreshes labels, buttons and tabs for the character on show.
    void SetupSelectScreen();
    /// Shows or hides the sideways arrows; the up and down arrows are left alone.
    void SetArrowsVisibility(bool visible);
    /// The character's name, the coin reminder and the tap on the model, all over the carousel.
    void SetCaptionsShown(bool shown);
    void ShowThemedPopup();
    void ShowTrackPopup();
    void ChangeCloseButtons(const Color& _sprite);
    void SaveCustomization();

    // The item lists.
    void SetupThemedPopup();
    void OnChangeTheme(int _theme);
    void SetupTrackPopup();
    /// Puts the item on the character on show; an owned one is also recorded.
    void OnChangeItem(const std::string& _unlockId);
    /// The same on the carousel model of `_characterId`.
    void OnChangeItem(const std::string& _unlockId, const std::string& _characterId);

    /// Whether the rental wheel may be offered now: a rewarded video is ready and a prize is still possible.
    bool RentalOfferPossible() const;
    /// Moves the main camera to a pose object's pose over `seconds` (at once for 0).
    void CameraTween(GameObject* pose, float seconds);
    /// The carousel's model of the character on show, and of any character (null without a carousel).
    CharacterRig* CurrentRig() const;
    CharacterRig* RigOf(const std::string& characterId) const;
    /// Puts the carousel platform's new marker on a model.
    void ShowNewMarker(CharacterRig& rig);
    /// The tutorial's hand goes to a new entry of the open list once the list has finished opening, so it reads the
    /// entry where it settles.
    void PointAtNewEntry(RectTransform& entry);
    /// The carousel may turn (no popup covers it).
    static void SetCanSpin(bool canSpin);
    /// Whether a drag of the carousel is under way (presses are dropped meanwhile).
    bool IsDragging() const;
    /// Plays a track's music; `keepTime` keeps the playback position.
    static void ChangeSong(const TrackRewardObject& track, bool shield, bool keepTime);

    /// Tutorial pointer hooks, set by the tutorial: point at a rectangle (slope, delay in seconds), hide it.
    static inline std::function<void(RectTransform&, bool positiveSlope, float delaySec)> pointAtRect;
    static inline std::function<void()> hidePointer;
    /// Set by the run: refreshes the head-up display's experience bar.
    static inline std::function<void()> updateExpBar;

    RectTransform* masterCanvas = nullptr;
    CharacterPlatformHolder* platformHolder = nullptr;
    PlatformDrag* platformDrag = nullptr;
    /// First the up arrow, second the down arrow, then the sideways arrows.
    std::vector<GameObject*> platformArrows;
    Text* characterName = nullptr;
    GameObject* characterButton = nullptr;
    GameObject* rentalAdButton = nullptr;
    RectTransform* rentalWheelSpin = nullptr;
    Text* adButtonText = nullptr;
    AnimatedUIMovement* playButton = nullptr;
    Button* playButtonButton = nullptr;
    Image* playButtonIcon = nullptr;
    GameObject* playText = nullptr;
    GameObject* buyText = nullptr;
    AnimatedUIMovement* skinsTab = nullptr;
    AnimatedUIMovement* accessoriesTab = nullptr;
    AnimatedUIMovement* musicTab = nullptr;
    Image* skinsTabIcon = nullptr;
    Button* backButton = nullptr;
    /// The "?" under the back button and the window explaining the screen.
    HelpButton* helpButton = nullptr;
    GameObject* zoomedOutCam = nullptr;
    GameObject* zoomedInCam = nullptr;
    Image* reminderMask = nullptr;
    Text* titleText = nullptr;
    Button* generalPopupCloseButton = nullptr;
    std::vector<Image*> closeButtons;
    /// First: the plain close look; second: the look after the player picked an item.
    std::vector<Color> closeButtonSprites{Color(0.93f, 0.35f, 0.35f, 1.0f), Color(0.30f, 0.78f, 0.36f, 1.0f)};
    AnimatedUIMovement* customizePopup = nullptr;
    AnimatedUIMovement* trackPopup = nullptr;

    std::vector<ThemeSelect> themes;
    GameObject* themeSelectParent = nullptr;
    Prefab themeSelectPrefab;
    GameObject* itemSelectParent = nullptr;
    ScrollRect* itemSelectScroll = nullptr;
    GameObject* itemSelectScrollBar = nullptr;
    Prefab itemSelectPrefab;
    GameObject* trackSelectParent = nullptr;
    std::vector<std::vector<const RewardObject*>> themedRewardsList;
    int currentThemeIndex = 0;
    /// The preferred height of a theme button and the item cells, at the reference canvas height.
    float themeButtonHeight = 110.0f;
    float itemCellSize = 200.0f;
    /// The grid's cell side on this canvas, set when a theme is shown.
    float itemCellSide = 100.0f;
    /// The gaps between the grid's cells and between the theme buttons, from the screen's layout.
    float gridSpacing = 12.0f;
    float themeButtonGap = 8.0f;

    Character character;
    CharacterSaveData selectedCharData;
    NewItemsTracker* newItemsTracker = nullptr;
    CustomSelectState currentState = CustomSelectState::None;
    RectTransform* accessoriesButtonRect = nullptr;
    RectTransform* accessoriesCloseButton = nullptr;
    static constexpr float heightReference = 1920.0f;
    /// The shortest wait before the hand points at a new entry of a list.
    static constexpr float NEW_ENTRY_POINT_DELAY = 0.4f;

    /// The theme buttons and item entries of the lists as they are now (entries being destroyed left out).
    std::vector<ThemeButtonPrefab*> ThemeButtons() const;
    std::vector<ItemTogglePrefab*> ItemEntries() const;
    std::vector<ItemTogglePrefab*> TrackEntries() const;

private:
    void Build();
    void SetupMenuStartPositions();
    void InitScreen();
    Routine ShowTabsRoutine(std::vector<AnimatedUIMovement*> tabs);
    void ShowRentalButton(bool shown);
    void PointAt(RectTransform* rect, bool positiveSlope, float delaySec);
    /// How long the open item list takes to slide into place, with a frame to spare.
    float PopupOpeningSeconds() const;
    void OnEquipmentReset(const std::string& characterId, RewardType type, const std::string& newId);
    void OnRentalCleared();
    /// The roster's current character became the one on show.
    void OnCharacterShown();
    /// Hands the carousel the screen's part of a highlight, its entry's end and the up and down arrows.
    void ConnectCarousel();
    /// Greys the carousel models of characters the player does not own (a rental that ended).
    void RefreshLockedLooks();
    /// The arrow controls: 0 up a platform, 1 down, 2 the previous character, 3 the next.
    void StepCarousel(int arrow);
    void OpenRentalWheel();
    void ChangeItem(const std::string& unlockId, const std::string& characterId, CharacterRig* rig);
    float CanvasHeight() const;
    static void ClearChildren(GameObject* parent);
    void ArrangeThemeButtons();
    void PlaceInGrid(ItemTogglePrefab& entry, int index, GameObject* parent);
    void SizeGridContent(GameObject* parent, int count);
    static std::vector<ItemTogglePrefab*> EntriesUnder(GameObject* parent);
    /// Set when an entry of the list being built took the tutorial's hand.
    bool newEntryPointed_ = false;
};

}  // namespace zk
