/*
 * Builds a column of rotating platforms, one per roster group, and turns drags and arrow steps
 * into a snap onto one character. `Start` creates the column and plays an entry movement; until
 * part of that finishes, `canSpin` makes `SnapTo` refuse. Drags move the column and the current
 * platform freely, then `CalculateSnapTo` rounds both to the nearest stop and hands it to
 * `SnapTo`. `HighlightCharacter` is where the choice reaches the CharacterManager.
 * `dragPercentage` follows the column's height and each platform's `rotationPercentage` its turn,
 * so they must be updated together with the transforms.
 */
#include "customisation/CharacterPlatformHolder.h"

#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "customisation/CharacterRotatingPlatform.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

constexpr Vec3 DOWN{0.0f, -1.0f, 0.0f};

// At least 1, because drag distances are divided by it.
float ScreenWidth() { return static_cast<float>(std::max(1, Application::screenWidth())); }
float ScreenHeight() { return static_cast<float>(std::max(1, Application::screenHeight())); }

// With the default rounding mode, ties go to the even number: 0.5 gives 0, while 1.5 and 2.5 both
// give 2.
int32_t RoundHalfEven(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

int32_t CountOn(const CharacterRotatingPlatform* platform) { return platform ? static_cast<int32_t>(platform->characters.size()) : 0; }

}  // namespace

void CharacterPlatformHolder::Awake() { RegisterInstance(); }

// The column must exist before the snap looks for the current character in it, and the
// CharacterManager's roster must be filled by this time.
void CharacterPlatformHolder::Start() {
    BuildColumn();
    StartSnap();
}

// The tween callbacks capture this holder, so the column's movement and the current platform's
// turn are cancelled before it goes. Clearing `canSpin` makes any later `SnapTo` return at once.
void CharacterPlatformHolder::OnDestroy() {
    Tween::Cancel(gameObject());
    if (currentCharacterPlatform) Tween::Cancel(currentCharacterPlatform->gameObject());
    canSpin = false;
}

Prefab CharacterPlatformHolder::DefaultPlatformPrefab() {
    return [](GameObject& root) {
        // The static meshes and materials are made when the first platform is built and shared by
        // all later ones.
        static const auto disc = Mesh::Create(Meshes::Cylinder(2.0f, 0.2f, 48));
        static const auto rim = Mesh::Create(Meshes::Torus(2.0f, 0.06f, 48, 8));
        static const auto top = Material::Create("Standard", Color(0.32f, 0.36f, 0.5f));
        static const auto glow = [] {
            auto m = Material::Create("Unlit", Color(0.5f, 0.9f, 1.0f));
            return m;
        }();
        root.AddChild("Disc")->AddComponent<MeshRenderer>(disc, top)->transform().SetLocalPosition(Vec3(0, -0.1f, 0));
        root.AddChild("Rim")->AddComponent<MeshRenderer>(rim, glow);
        root.AddComponent<CharacterRotatingPlatform>();
    };
}

Prefab CharacterPlatformHolder::DefaultCoilPrefab() {
    return [](GameObject& root) {
        static const auto turn = Mesh::Create(Meshes::Torus(0.5f, 0.07f, 32, 8));
        static const auto copper = Material::Create("Standard", Color(0.85f, 0.5f, 0.25f));
        for (int i = 0; i < 6; ++i) {
            GameObject* ring = root.AddChild("Turn");
            // The six rings run from y -0.4 down to -1.9 in steps of 0.3.
            ring->transform().SetLocalPosition(Vec3(0, -0.4f - 0.3f * static_cast<float>(i), 0));
            ring->transform().SetLocalEulerAngles(Vec3(8, 0, 0));
            ring->AddComponent<MeshRenderer>(turn, copper);
        }
    };
}

void CharacterPlatformHolder::BuildColumn() {
    const CharacterManager* roster = CharacterManager::instance;
    if (!roster) {
        Log::Error("The carousel needs the CharacterManager; it stays empty.");
        return;
    }
    for (size_t i = 0; i < roster->characters.size(); ++i) {
        // Platform i hangs i distances below the first, so raising the whole column by the same
        // amount brings it to the selected place. That is why the snaps aim for `platformDistance`
        // times the index.
        const float step = platformDistance * static_cast<float>(i);
        GameObject* object = Instantiate(basePlatformPrefab, "Platform " + std::to_string(i), &gameObject());
        auto* platform = object->GetComponent<CharacterRotatingPlatform>();
        if (!platform) platform = object->AddComponent<CharacterRotatingPlatform>();
        // The list is handed over before `SetupPlatform` runs below.
        platform->characters = roster->characters[i].charList;
        // Only odd platforms (1, 3, 5) get a coil, placed one unit above their own platform.
        if (i % 2 == 1 && platformCoilPrefab) {
            GameObject* coil = Instantiate(platformCoilPrefab, "Platform Coil", &gameObject());
            coil->transform().SetLocalPosition(selectedPlatformPosition + DOWN * step);
            platformCoilChildren.push_back(coil);
        }
        object->transform().SetLocalPosition(selectedPlatformPosition + DOWN * (1.0f + step));
        platform->SetupPlatform();
        characterPlatformChildren.push_back(platform);
        // Grows in step with the platform list, so one index is valid in both. Zero makes the
        // first visit to a platform start at its first character.
        pastCharacterIndices.push_back(0);
    }
}

std::pair<int32_t, int32_t> CharacterPlatformHolder::Find(const std::string& unlockId) const {
    for (size_t p = 0; p < characterPlatformChildren.size(); ++p) {
        const auto& list = characterPlatformChildren[p]->characters;
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k] && list[k]->unlockId == unlockId) return {static_cast<int32_t>(p), static_cast<int32_t>(k)};
    }
    return {-1, -1};
}

void CharacterPlatformHolder::SetColumnHeight(float height) {
    // Despite its name this is the column's height in world units, not a fraction; the next drag
    // or snap continues from it.
    dragPercentage = height;
    transform().SetPosition(Vec3(0.0f, height, 0.0f));
}

void CharacterPlatformHolder::TweenRotation(CharacterRotatingPlatform& platform, float from, float to, float seconds, bool endsEntry) {
    CharacterRotatingPlatform* target = &platform;
    // The tween belongs to the platform's object, so cancelling that object's tweens stops the
    // turn without touching the column's movement.
    Tween::Value(&platform.gameObject(), from, to, seconds,
                 [target](float v) {
                     target->rotationPercentage = v;
                     target->transform().SetEulerAngles(Vec3(0.0f, v, 0.0f));
                 })
        .SetEase(Ease::Spring)
        .SetOnStart([this] { isSnapping = true; })
        .SetOnComplete([this, endsEntry] {
            isSnapping = false;
            // Only the entry turn passes `endsEntry`, which opens `SnapTo` to input.
            if (endsEntry) canSpin = true;
        });
}

void CharacterPlatformHolder::StartSnap() {
    if (characterPlatformChildren.empty()) return;
    transform().SetLocalPosition(DOWN * platformDistance);
    // Set before highlighting, so a current character found in the column counts as unchanged and
    // is not announced again. If it is not found, the first character is highlighted and announced
    // as a new choice.
    currentCharacter = CharacterManager::instance ? CharacterManager::instance->currentCharacterObject : nullptr;
    auto [p, k] = currentCharacter ? Find(currentCharacter->unlockId) : std::pair<int32_t, int32_t>{-1, -1};
    if (p < 0) p = k = 0;
    HighlightCharacter(p, k);
    // The platform is selected directly because `SnapTo` would still refuse at this point.
    SelectPlatform(p);

    Tween::Value(&gameObject(), transform().localPosition().y, platformDistance * static_cast<float>(p), 0.6f,
                 [this](float v) { SetColumnHeight(v); })
        .SetDelay(0.1f)
        .SetEase(Ease::Spring)
        .SetOnStart([this] { isSnapping = true; })
        .SetOnComplete([this] {
            isSnapping = false;
            canSpin = true;
            if (onEntryFinished) onEntryFinished();
        });
    CharacterRotatingPlatform& platform = *characterPlatformChildren[static_cast<size_t>(p)];
    const float n = static_cast<float>(std::max(1, CountOn(&platform)));
    // Characters are spread evenly round the circle: index 2 of 5 stands at 2 * 360 / 5 = 144
    // degrees.
    TweenRotation(platform, platform.rotationPercentage, static_cast<float>(k) * 360.0f / n, 0.25f, true);
}

void CharacterPlatformHolder::RotatePlatform(Vec2 deltaPosition) {
    const int32_t n = CountOn(currentCharacterPlatform);
    if (n <= 0) return;
    // A drag across the full screen width turns the platform by one character's share, 72 degrees
    // for five characters. Dragging towards positive x lowers the angle.
    currentCharacterPlatform->rotationPercentage -= deltaPosition.x / ScreenWidth() * static_cast<float>(360 / n);
    currentCharacterPlatform->transform().SetEulerAngles(Vec3(0.0f, currentCharacterPlatform->rotationPercentage, 0.0f));
}

void CharacterPlatformHolder::DragCamera(Vec2 deltaPosition) {
    if (characterPlatformChildren.empty()) return;
    const float top = platformDistance * static_cast<float>(PlatformCount() - 1);
    // A drag over the full screen height moves the column 2.5 units, held between the first and
    // the last platform.
    SetColumnHeight(std::clamp(dragPercentage + deltaPosition.y / ScreenHeight() * 2.5f, 0.0f, top));
    const int32_t j = RoundHalfEven(transform().position().y / platformDistance);
    // Only the platform that `RotatePlatform` turns changes here; the highlighted character stays
    // until a snap.
    if (j >= 0 && j < PlatformCount() && characterPlatformChildren[static_cast<size_t>(j)] != currentCharacterPlatform)
        SelectPlatform(j);
}

void CharacterPlatformHolder::SelectPlatform(int32_t _index) {
    if (_index < 0 || _index >= PlatformCount()) return;
    currentCharacterPlatform = characterPlatformChildren[static_cast<size_t>(_index)];
}

void CharacterPlatformHolder::CalculateSnapTo() {
    if (characterPlatformChildren.empty()) return;
    const float d = platformDistance;
    const float h = dragPercentage;
    // Compares the stop at or below the height with the next one up. With a distance of 3 and a
    // height of 4.6, 3 is 1.6 away and 6 is 1.4 away, so 6 wins and platform 2 is chosen.
    const float a = d * std::trunc(h / d);
    const float target = std::fabs(a - h) > std::fabs(a + d - h) ? a + d : a;
    const int32_t p = std::clamp(RoundHalfEven(target / d), 0, PlatformCount() - 1);

    CharacterRotatingPlatform& platform = *characterPlatformChildren[static_cast<size_t>(p)];
    const int32_t n = CountOn(&platform);
    if (n <= 0) return;
    // Adding a full turn keeps the same facing while making a slightly negative angle positive for
    // the division below.
    if (platform.rotationPercentage <= 0.0f) platform.rotationPercentage += 360.0f;
    const float r = platform.rotationPercentage;
    const int32_t s = 360 / n;
    const int32_t c = static_cast<int32_t>(std::trunc(r)) / s;
    float e = static_cast<float>(c) * 360.0f / static_cast<float>(n);
    // With five characters at 330 degrees, the step is 72 and the lower stop 288 is 42 away, but
    // 360 is only 30 away, so the angle becomes 360.
    if (std::fabs(e - r) > std::fabs(e + static_cast<float>(s) - r)) e += static_cast<float>(s);
    // An angle still negative after the one added turn is made positive, since `%` would otherwise
    // give a negative index.
    if (e < 0.0f) e = std::fmod(e, 360.0f) + 360.0f;
    // The remainder folds a full circle back to the start: 360 / 72 = 5, and 5 % 5 = 0.
    const int32_t k = RoundHalfEven(e / (360.0f / static_cast<float>(n))) % n;
    SnapTo(p, k);
}

void CharacterPlatformHolder::SnapTo(int32_t _platform, int32_t _character) {
    if (!canSpin) return;
    if (_platform < 0 || _platform >= PlatformCount()) return;
    CharacterRotatingPlatform& platform = *characterPlatformChildren[static_cast<size_t>(_platform)];
    const int32_t n = CountOn(&platform);
    if (n <= 0) return;
    // The choice is announced as the movement starts, not when it ends.
    HighlightCharacter(_platform, _character);
    Tween::Cancel(gameObject());
    // A turn still running on the target platform would fight the new one.
    Tween::Cancel(platform.gameObject());
    SelectPlatform(_platform);

    Tween::Value(&gameObject(), dragPercentage, platformDistance * static_cast<float>(_platform), 0.25f,
                 [this](float v) { SetColumnHeight(v); })
        .SetEase(Ease::Spring)
        .SetOnStart([this] { isSnapping = true; })
        .SetOnComplete([this] { isSnapping = false; });

    float yaw = std::fmod(platform.transform().localEulerAngles().y, 360.0f);
    if (yaw < 0.0f) yaw += 360.0f;
    platform.transform().SetLocalEulerAngles(Vec3(0.0f, std::fmod(std::trunc(yaw), 360.0f), 0.0f));
    // Reduced to whole degrees from 0 up to 360, so that the half-turn comparisons below need to
    // correct by one turn at most: -30.6 becomes -30, then 330.
    platform.rotationPercentage = std::fmod(std::trunc(platform.rotationPercentage), 360.0f);
    if (platform.rotationPercentage < 0.0f) platform.rotationPercentage += 360.0f;

    const float t = static_cast<float>(_character) * 360.0f / static_cast<float>(n);
    // Moves the start by a full turn so the platform takes the shorter way. From 288 to a target
    // of 0 the difference is -288, so the start becomes -72 and the turn covers 72 degrees instead
    // of 288.
    if (t - platform.rotationPercentage < -180.0f) platform.rotationPercentage -= 360.0f;
    if (t - platform.rotationPercentage > 180.0f) platform.rotationPercentage += 360.0f;
    TweenRotation(platform, platform.rotationPercentage, t, 0.25f, false);
}

void CharacterPlatformHolder::SnapTo(const CharacterRewardObject& _character) {
    const auto [p, k] = Find(_character.unlockId);
    // A character that is on no platform leaves the carousel where it is.
    if (p >= 0) SnapTo(p, k);
}

void CharacterPlatformHolder::HighlightCharacter(int32_t _platform, int32_t _characterIndex) {
    if (_platform < 0 || _platform >= PlatformCount()) return;
    const auto& list = characterPlatformChildren[static_cast<size_t>(_platform)]->characters;
    if (_characterIndex < 0 || _characterIndex >= static_cast<int32_t>(list.size())) return;
    const CharacterRewardObject* character = list[static_cast<size_t>(_characterIndex)];
    // Highlighting the same character again announces nothing, but the indices below are still
    // refreshed.
    if (character != currentCharacter) {
        currentCharacter = character;
        // False because browsing must not overwrite the player's saved selection.
        if (CharacterManager::instance) CharacterManager::instance->SetCurrentCharacter(character->unlockId, false);
        if (onCharacterHighlighted) onCharacterHighlighted(*character);
    }
    // Written after the announcements, so listeners called above already see the new
    // `currentCharacter` but still the previous indices.
    currentPlatformIndex = _platform;
    currentCharacterIndex = _characterIndex;
    pastCharacterIndices[static_cast<size_t>(_platform)] = _characterIndex;
}

void CharacterPlatformHolder::SetVerticalPlatformArrows() {
    // Judged by the highlighted platform's index, not by the platform a drag has reached, so the
    // arrows match the state after `HighlightCharacter` has run.
    const bool top = currentPlatformIndex == 0;
    const bool bottom = currentPlatformIndex == PlatformCount() - 1;
    if (upArrow) upArrow->SetActive(!top);
    if (downArrow) downArrow->SetActive(top || !bottom);
}

CharacterRig* CharacterPlatformHolder::GetCurrentCharacterRig() const {
    if (currentPlatformIndex < 0 || currentPlatformIndex >= PlatformCount()) return nullptr;
    const auto& rigs = characterPlatformChildren[static_cast<size_t>(currentPlatformIndex)]->characterRigs;
    if (currentCharacterIndex < 0 || currentCharacterIndex >= static_cast<int32_t>(rigs.size())) return nullptr;
    return rigs[static_cast<size_t>(currentCharacterIndex)];
}

CharacterRig* CharacterPlatformHolder::GetCharacterRig(const CharacterRewardObject& _character) const {
    auto [p, k] = Find(_character.unlockId);
    // An unknown character falls back to the first place; the next check then covers an empty
    // column.
    if (p < 0) p = k = 0;
    if (p >= PlatformCount()) return nullptr;
    const auto& rigs = characterPlatformChildren[static_cast<size_t>(p)]->characterRigs;
    return k < static_cast<int32_t>(rigs.size()) ? rigs[static_cast<size_t>(k)] : nullptr;
}

void CharacterPlatformHolder::NextCharacter() {
    if (currentPlatformIndex < 0 || currentPlatformIndex >= PlatformCount()) return;
    const int32_t n = CountOn(characterPlatformChildren[static_cast<size_t>(currentPlatformIndex)]);
    // Wraps from the last character to the first: with five, (4 + 1) % 5 = 0.
    if (n > 0) SnapTo(currentPlatformIndex, (currentCharacterIndex + 1) % n);
}

void CharacterPlatformHolder::PreviousCharacter() {
    if (currentPlatformIndex < 0 || currentPlatformIndex >= PlatformCount()) return;
    const int32_t n = CountOn(characterPlatformChildren[static_cast<size_t>(currentPlatformIndex)]);
    if (n > 0) SnapTo(currentPlatformIndex, currentCharacterIndex - 1 < 0 ? n - 1 : currentCharacterIndex - 1);
}

void CharacterPlatformHolder::UpPlatform() {
    const int32_t p = currentPlatformIndex - 1;
    // Returns to the character last highlighted on that platform. Unlike the steps round a
    // platform, moves up and down stop at the ends of the column.
    if (p >= 0) SnapTo(p, pastCharacterIndices[static_cast<size_t>(p)]);
}

void CharacterPlatformHolder::DownPlatform() {
    const int32_t p = currentPlatformIndex + 1;
    if (p < PlatformCount()) SnapTo(p, pastCharacterIndices[static_cast<size_t>(p)]);
}

}  // namespace zk
