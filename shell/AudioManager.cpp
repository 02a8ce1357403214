/*
 * Holds every sound source of the game and turns requests for effects, coin notes and music into
 * calls on them. Awake must run first: it adds the sources, fills both clip dictionaries from the
 * path tables and only then applies the saved volumes. Effects are fired as one-shots that can
 * overlap, while a music source holds one clip at a time. The cross fade and ResetAllMusic both
 * lead to the same resting state, with the main source at bgmVolume and the cross source at 0.
 */
#include "shell/AudioManager.h"

#include "economy/CurrencyManager.h"
#include "economy/SaveManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "services/AdsManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zk {
namespace {

// Entries are found by the number of the SFXType, so their order must follow the enum: entry 6 is
// Collect, entry 14 is zap. Inserting a line in the middle would give every later effect its
// neighbour's sound.
constexpr std::array<std::string_view, SFX_TYPE_COUNT> SFX_PATHS = {
    "Audio/SFX/Game_Lose",
    "",
    "Audio/SFX/Collision",
    "Audio/SFX/UI/Button",
    "",
    "Audio/SFX/zapkin_startgame",
    "Audio/SFX/Collect",
    "Audio/SFX/Pinball/Paddle",
    "Audio/SFX/Pinball/Bumper",
    "Audio/SFX/Pinball/Plunger",
    "Audio/SFX/Pinball/Pump",
    "Audio/SFX/Pinball/WallHit",
    "Audio/SFX/Pinball/Good Prize",
    "",
    "Audio/SFX/Obstacles/Electric-zap",
    "Audio/SFX/Obstacles/Charge-up",
    "Audio/SFX/Obstacles/Charge-blast",
    "Audio/SFX/SplashSound",
};

// Ordered by BGMType in the same way: 5 is GelatoFlicker and 6 its shielded version. A new track
// needs an enum number, a higher BGM_TYPE_COUNT and an entry here; a forgotten entry still
// compiles and yields an empty path.
constexpr std::array<std::string_view, BGM_TYPE_COUNT> BGM_PATHS = {
    "Audio/BGM/Zapkin Theme",
    "Audio/Shield BGM/Shielded Zapkin Theme",
    "Audio/BGM/Electro Hip-Hop",
    "Audio/Shield BGM/Shielded Electro Hip-Hop",
    "Audio/BGM/Mind the Arrow",
    "Audio/BGM/Gelato Flicker",
    "Audio/Shield BGM/Shielded Gelato Flicker",
    "Audio/BGM/Factory",
    "Audio/BGM/Enterprise",
    "Audio/BGM/The Beginning",
    "Audio/BGM/Collaboration",
};

// Volume moved per fade tick. With the default fadeSpeed of 0.1 seconds, a fade over the full
// range takes about ten ticks, so about one second.
constexpr float CROSS_FADE_STEP = 0.1f;

}  // namespace

std::string_view SFXResourcePath(SFXType sfx) {
    // A negative number turns into a huge size_t, so the single upper bound check below covers
    // both ends.
    const auto index = static_cast<size_t>(sfx);
    return index < SFX_PATHS.size() ? SFX_PATHS[index] : std::string_view{};
}

std::string_view BGMResourcePath(BGMType bgm) {
    const auto index = static_cast<size_t>(bgm);
    return index < BGM_PATHS.size() ? BGM_PATHS[index] : std::string_view{};
}

AudioVolumes AudioManager::SavedVolumes() {
    AudioVolumes volumes;
    if (!SaveManager::instance || !SaveManager::instance->saveData) return volumes;
    const SaveData& save = *SaveManager::instance->saveData;
    // A damaged value must not leave the game silent for good: it falls back to full volume.
    auto checked = [](float value, const char* name) {
        // Both ends are valid, so a saved 0 stays silent. Anything outside is replaced, not
        // clamped: 1.5 gives 1, and so does -0.2.
        if (std::isfinite(value) && value >= 0.0f && value <= 1.0f) return value;
        Log::Warning("The saved {} {} is not a volume from 0 to 1; using 1.", name, value);
        return 1.0f;
    };
    volumes.sfx = checked(save.sfxSetting, "sfxSetting");
    volumes.bgm = checked(save.bgmSetting, "bgmSetting");
    return volumes;
}

AudioSource* AudioManager::AddSource(bool loop) {
    auto* source = gameObject().AddComponent<AudioSource>();
    source->SetLoop(loop);
    return source;
}

void AudioManager::Awake() {
    // An instance that is refused stops here, before it adds sources or listeners; a second set of
    // listeners would answer each coin and ad request twice.
    if (!RegisterInstance()) return;
    BGMAudioSource = AddSource(true);
    BGMAudioSourceCross = AddSource(true);
    BGMAudioSourceIntro = AddSource(false);
    SFXAudioSource = AddSource(false);
    // Pitch is set on the source and not per one-shot, so each note gets its own source and a new
    // coin does not bend a note still ringing.
    for (const float note : coinNotes) {
        AudioSource* source = AddSource(false);
        source->SetPitch(note);
        collectSFXAudioSources.push_back(source);
    }
    for (int i = 0; i < SFX_TYPE_COUNT; ++i) {
        const auto sfx = static_cast<SFXType>(i);
        const std::string_view path = SFXResourcePath(sfx);
        SFXAudioClipDictionary[sfx] = path.empty() ? std::vector<AudioClip*>{} : AudioClip::LoadAll(path);
    }
    for (int i = 0; i < BGM_TYPE_COUNT; ++i) {
        const auto bgm = static_cast<BGMType>(i);
        BGMAudioClipDictionary[bgm] = AudioClip::Load(BGMResourcePath(bgm));
    }
    // The setters write to the sources as well as the fields, so they have to come after the
    // sources exist.
    const AudioVolumes saved = SavedVolumes();
    SetSFXVolume(saved.sfx);
    SetBGMVolume(saved.bgm);
    // Passing `this` as the owner is what lets OnDestroy take the listeners off again.
    CurrencyManager::OnCollectSoundRequested.Add([this] { PlayAudioClip(SFXType::Collect, 1.0f); }, this);
    AdsManager::OnMusicMuteRequested.Add([this](bool mute) { ToggleMuteBGMAudio(mute); }, this);
}

// Both listeners captured `this`; left registered, the next coin or ad would call into a destroyed
// object.
void AudioManager::OnDestroy() {
    CurrencyManager::OnCollectSoundRequested.RemoveOwner(this);
    AdsManager::OnMusicMuteRequested.RemoveOwner(this);
}

void AudioManager::PlayRandomOneShot(AudioSource* source, const std::vector<AudioClip*>& clips, float scale) {
    if (!source || clips.empty()) return;
    // Relies on the integer Range leaving out its upper bound: three clips give index 0, 1 or 2.
    AudioClip* clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
    source->PlayOneShot(clip, scale);
}

void AudioManager::PlayAudioClip(SFXType sfxToPlay, float volume) {
    const auto found = SFXAudioClipDictionary.find(sfxToPlay);
    if (found == SFXAudioClipDictionary.end() || found->second.empty()) return;
    if (sfxToPlay != SFXType::Collect) {
        PlayRandomOneShot(SFXAudioSource, found->second, sfxVolume * volume);
        return;
    }
    if (collectSFXAudioSources.empty()) return;
    const int count = static_cast<int>(collectSFXAudioSources.size());
    // The note index is a public field, so it is brought into range before use. With four sources
    // a stray 7 plays note 3, and the next pickup starts again at 0.
    currentCoinNote = std::clamp(currentCoinNote, 0, count - 1);
    PlayRandomOneShot(collectSFXAudioSources[static_cast<size_t>(currentCoinNote)], found->second, sfxVolume * volume);
    // Advances only after a note was requested: 0, 1, 2, 3, then 0 again.
    currentCoinNote = (currentCoinNote + 1) % count;
}

void AudioManager::PlayAudioClip(AudioClip* clipToPlay, bool isSfx) {
    if (!clipToPlay) return;
    if (isSfx) {
        if (SFXAudioSource) SFXAudioSource->PlayOneShot(clipToPlay, sfxVolume);
        return;
    }
    if (!BGMAudioSource || BGMAudioSource->clip() == clipToPlay) return;
    BGMAudioSource->SetClip(clipToPlay);
    BGMAudioSource->Play();
}

void AudioManager::PlayAudioClip(const std::vector<AudioClip*>& clipsToPlay) {
    PlayRandomOneShot(SFXAudioSource, clipsToPlay, sfxVolume);
}

void AudioManager::PlayAudioClip(BGMType bgmToPlay, float volume, int audioSource, float startTime) {
    AudioSource* source = MusicSource(audioSource);
    if (!source) return;
    AudioClip* clip = ClipOf(bgmToPlay);
    // Unlike the clip overload, this one restarts a source that holds the track but has stopped.
    // If it is still playing, the given volume and start time are ignored.
    if (clip && source->clip() == clip && source->isPlaying()) return;
    // Runs for a null clip too, so a track without a clip empties the source instead of leaving
    // the former track on it.
    source->SetClip(clip);
    if (!clip) return;
    source->SetTime(startTime);
    source->SetVolume(bgmVolume * volume);
    source->Play();
}

void AudioManager::SetSFXVolume(float volume01) {
    sfxVolume = std::clamp(volume01, 0.0f, 1.0f);
    if (SFXAudioSource) SFXAudioSource->SetVolume(sfxVolume);
}

void AudioManager::SetBGMVolume(float volume01) {
    bgmVolume = std::clamp(volume01, 0.0f, 1.0f);
    // Only the main source follows the setting here; writing it to the cross source would bring
    // back a track that a fade has already taken down.
    if (BGMAudioSource) BGMAudioSource->SetVolume(bgmVolume);
}

void AudioManager::ToggleMuteSFXAudio(bool mute) {
    if (SFXAudioSource) SFXAudioSource->SetMute(mute);
}

void AudioManager::ToggleMuteBGMAudio(bool mute) {
    for (AudioSource* source : {BGMAudioSource, BGMAudioSourceCross, BGMAudioSourceIntro})
        if (source) source->SetMute(mute);
}

bool AudioManager::isSFXAudioMuted() const { return SFXAudioSource && SFXAudioSource->mute(); }

// The main source can answer for all three, because ToggleMuteBGMAudio sets them together.
bool AudioManager::isBGMAudioMuted() const { return BGMAudioSource && BGMAudioSource->mute(); }

void AudioManager::ResetAllMusic() {
    for (AudioSource* source : {BGMAudioSource, BGMAudioSourceCross, BGMAudioSourceIntro})
        if (source) source->Stop();
    // These are the two ends CrossFader waits for, so a fade still running finds them reached at
    // its next tick and finishes by itself.
    if (BGMAudioSource) BGMAudioSource->SetVolume(bgmVolume);
    if (BGMAudioSourceCross) BGMAudioSourceCross->SetVolume(0.0f);
}

void AudioManager::CrossFade(BGMType targetSong) {
    (void)targetSong;
    // Two faders at once would each take a step per tick and finish the fade in half the time.
    StopCoroutine(crossFade_);
    crossFade_ = StartCoroutine(CrossFader());
}

Routine AudioManager::CrossFader() {
    if (!BGMAudioSource || !BGMAudioSourceCross) co_return;
    // Runs until both ends are reached: stopping when only one is would leave the main track
    // below the player's volume or the old track still sounding.
    for (;;) {
        // The wait is the time between steps, so a larger fadeSpeed makes a slower fade.
        co_await WaitForSeconds(fadeSpeed);
        // bgmVolume is read afresh on each tick, so a setting changed during the fade moves its
        // goal. The cap makes the last step land exactly: for 0.25 the volume goes 0.1, 0.2, 0.25.
        if (BGMAudioSource->volume() < bgmVolume)
            BGMAudioSource->SetVolume(std::min(bgmVolume, BGMAudioSource->volume() + CROSS_FADE_STEP));
        BGMAudioSourceCross->SetVolume(std::max(0.0f, BGMAudioSourceCross->volume() - CROSS_FADE_STEP));
        if (BGMAudioSource->volume() >= bgmVolume && BGMAudioSourceCross->volume() <= 0.0f) co_return;
    }
}

AudioClip* AudioManager::ClipOf(BGMType bgm) const {
    const auto found = BGMAudioClipDictionary.find(bgm);
    return found == BGMAudioClipDictionary.end() ? nullptr : found->second;
}

AudioSource* AudioManager::MusicSource(int audioSource) const {
    switch (audioSource) {
        case MAIN_SOURCE: return BGMAudioSource;
        case CROSS_SOURCE: return BGMAudioSourceCross;
        case INTRO_SOURCE: return BGMAudioSourceIntro;
        default: return nullptr;
    }
}

}  // namespace zk
