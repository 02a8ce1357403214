/*
 * Builds, fills and animates one score marker: a flat canvas in the world plus a trigger box
 * across the lane. Create assembles the objects and stores their pointers in the component; Setup
 * then supplies the score, colours and picture, so it has to come second. The player's first
 * contact with the trigger starts the celebration, a set of tweens with a short run of sounds from
 * a coroutine. OnDestroy cancels those tweens, one of which writes through a plain pointer to a
 * bar.
 */
#include "run/FriendReward.h"

#include "customisation/CharacterManager.h"
#include "economy/RewardObject.h"
#include "economy/RewardTypes.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "shell/AudioManager.h"
#include "shell/LanguageController.h"

#include <filesystem>
#include <map>

namespace zk {

namespace {
/// A character's icon picture, when the content ships one; loaded once per path.
std::shared_ptr<Texture> IconTexture(const std::string& icon) {
    // A missing file is remembered as null too, so the disk is asked only once per icon. The map's
    // shared pointers keep loaded textures alive until the program ends.
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    if (icon.empty()) return nullptr;
    if (const auto it = cache.find(icon); it != cache.end()) return it->second;
    const std::string path = JoinPath(Application::assetsPath(), icon + ".png");
    // With an error code, exists() reports a failed lookup as false instead of throwing, so it
    // counts as a missing picture.
    std::error_code ec;
    auto texture = std::filesystem::exists(path, ec) ? Texture::Load(path) : nullptr;
    cache[icon] = texture;
    return texture;
}

// Null when the id is empty, no unlocks manager exists, or the unlock found is not a character;
// the cast settles the last case.
const CharacterRewardObject* CharacterWithId(const std::string& id) {
    if (!UnlocksManager::instance || id.empty()) return nullptr;
    return dynamic_cast<const CharacterRewardObject*>(UnlocksManager::instance->GetUnlockWithID(id));
}
}  // namespace

FriendReward* FriendReward::Create(GameObject& root, float laneWidth) {
    root.SetTag(TAG);
    const Layout layout = Layout::Load("friendReward");
    GameObject* face = root.AddChild("Face");
    auto* canvas = face->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    // Canvas units: a lane 6 wide gives 6 / 0.01 = 600, which the face's scale of 0.01 brings back
    // to 6 in the world.
    const float width = laneWidth / CANVAS_SCALE;
    RectOf(*face).SetSizeDelta({width, layout.Number("faceHeight")});
    face->transform().SetLocalScale(Vec3(CANVAS_SCALE));

    auto* marker = root.AddComponent<FriendReward>();
    // Each bar fills half the lane less the gap the name and picture need.
    const Vec2 barSize{width * 0.5f - layout.Number("barGap"), layout.Number("barHeight")};
    // Each bar is centred on its own half: at width 600 that is 150 from the middle, plus the
    // layout's offset. The left bar takes the negated value.
    const float barX = width * 0.25f + layout.Number("barOffset");
    auto makeBar = [&](const char* name, float x, Image::FillOrigin origin) {
        Image* bar = Ui::CreateImage(*face, name, marker->friendRewardColor, barSize);
        bar->raycastTarget = false;
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        bar->fillOrigin = origin;
        RectOf(bar->gameObject()).SetAnchoredPosition({x, 0});
        return bar;
    };
    // Each bar empties towards the lane's edge, away from the name in the middle.
    marker->leftBar = makeBar("Left Bar", -barX, 0);
    marker->rightBar = makeBar("Right Bar", barX, 1);
    GameObject* group = face->AddChild("Labels");
    RectOf(*group).Stretch();
    // Icon, name and score all hang under this group, so a single alpha tween fades them together
    // and leaves the bars alone.
    marker->alphaFadeGroup = group->AddComponent<CanvasGroup>();
    marker->alphaFadeGroup->blocksRaycasts = false;
    marker->icon = Ui::CreateImage(*group, "Icon", Color::White(), layout.Point("iconSize"));
    marker->icon->raycastTarget = false;
    RectOf(marker->icon->gameObject()).SetAnchoredPosition(layout.Point("iconPosition"));
    marker->friendName = Ui::CreateText(*group, "Name", "", layout.FontSize("nameFont"), layout.Point("nameSize"));
    RectOf(marker->friendName->gameObject()).SetAnchoredPosition(layout.Point("namePosition"));
    marker->scoreText = Ui::CreateText(*group, "Score", "", layout.FontSize("scoreFont"), layout.Point("scoreSize"));
    RectOf(marker->scoreText->gameObject()).SetAnchoredPosition(layout.Point("scorePosition"));
    marker->localCollider = root.AddComponent<BoxCollider>();
    marker->localCollider->SetSize(Vec3(laneWidth, 0.5f, 4.0f));
    marker->localCollider->SetIsTrigger(true);
    return marker;
}

void FriendReward::Awake() {
    gameObject().SetTag(TAG);
    // Create adds this component before the box and sets the flag itself, so the pointer can still
    // be null here.
    if (localCollider) localCollider->SetIsTrigger(true);
}

void FriendReward::OnDestroy() {
    // The fill tween's callback holds a raw Image pointer, so it must not run after the bar is
    // gone.
    for (Image* bar : {leftBar, rightBar})
        if (bar) Tween::Cancel(bar->gameObject());
    if (alphaFadeGroup) Tween::Cancel(alphaFadeGroup->gameObject());
    Tween::Cancel(gameObject());
}

void FriendReward::OnTriggerEnter(Collider& other) {
    if (celebrated || !other.CompareTag("Player")) return;
    // Set before the animation starts, so a second contact cannot start it again.
    celebrated = true;
    AnimateReward();
}

void FriendReward::Setup(const zk::FriendScore& score) {
    friendScore = score;
    const Color barColor = score.isLocalUser ? localUserColor : friendRewardColor;
    for (Image* bar : {leftBar, rightBar})
        if (bar) bar->color = barColor;

    if (icon) {
        std::shared_ptr<Texture> picture;
        // Signed in, the marker shows the picture that came with the score; otherwise it shows a
        // character's icon from the local content.
        if (SocialManager::instance && SocialManager::instance->IsSignedIn()) {
            picture = score.picture;
        } else {
            SaveData* save = SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr;
            const CharacterRewardObject* character = save ? CharacterWithId(save->player_highscore_character.value_or(std::string()))
                                                          : nullptr;
            // With no usable character on record, the current one stands in and its id goes into
            // the loaded save, so a later Setup finds the same character. Nothing is written to
            // disk here.
            if (!character && CharacterManager::instance) {
                character = CharacterManager::instance->currentCharacterObject;
                if (character && save) save->player_highscore_character = character->unlockId;
            }
            if (character) picture = IconTexture(character->icon);
        }
        icon->sprite = picture;
        // White leaves the picture's own colours as they are; without a picture the icon is a
        // plain block in the bar's colour.
        icon->color = picture ? Color::White() : barColor;
    }
    if (friendName) {
        std::string name = score.name;
        if (score.isLocalUser) {
            const LanguageController* language = LanguageController::instance;
            // The player's own marker carries the translated high score label in place of a name.
            name = RewardLabels::CurrentOr(language ? language->highScoreLabel : "highScore", "High Score");
        }
        friendName->SetText(name);
    }
    if (scoreText) scoreText->SetText(FormatN0(score.score));
}

void FriendReward::AnimateReward() { StartCoroutine(AnimateRewardRoutine()); }

// The tweens are started without waiting for them. Only the sounds hold the coroutine, for 4 ×
// 0.05 = 0.2 s, while the bars go on draining long after it ends.
Routine FriendReward::AnimateRewardRoutine() {
    for (Image* bar : {leftBar, rightBar}) {
        if (!bar) continue;
        Tween::ColorTo(bar->gameObject(), Color::White(), 0.25f).SetEase(Ease::InQuad).SetPingPong().SetRepeat(2);
        // Draining starts 0.15 s in, overlapping the 0.25 s move to white, and ends about 4.15 s
        // after the contact.
        Tween::Value(&bar->gameObject(), 1.0f, 0.0f, 4.0f, [bar](float v) { bar->fillAmount = v; }).SetDelay(0.15f);
    }
    if (alphaFadeGroup) Tween::Alpha(alphaFadeGroup->gameObject(), 0.0f, 0.5f).SetEase(Ease::OutQuad);
    for (int i = 0; i < 4; ++i) {
        if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_bumper, 1.0f);
        co_await WaitForSeconds(0.05f);
    }
}

}  // namespace zk
