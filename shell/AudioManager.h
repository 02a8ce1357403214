#pragma once
#include "platform/core/Routine.h"
#include "platform/core/Singleton.h"

#include <map>
#include <string_view>
#include <vector>

namespace zk {

class AudioClip;
class AudioSource;

/// The game's sound effects; each plays one clip picked at random from its resource path.
enum class SFXType {
    Lose = 0,
    Game_Voice = 1,
    Collision = 2,
    UI_Button = 3,
    Dash = 4,
    Start_Game = 5,
    Collect = 6,
    pb_paddle = 7,
    pb_bumper = 8,
    pb_plunger = 9,
    pb_pump = 10,
    pb_wall = 11,
    pb_goodPrize = 12,
    pb_badPrize = 13,
    zap = 14,
    charge_up = 15,
    charge_blast = 16,
    Splash_Screen = 17,
};
constexpr int SFX_TYPE_COUNT = 18;

/// The music tracks; three have a shielded version with an added layer, same length and tempo.
enum class BGMType {
    Main_Theme = 0,
    Shielded_Main_Theme = 1,
    Electro_Hiphop = 2,
    Shielded_Electro_Hiphop = 3,
    MindTheArrow = 4,
    GelatoFlicker = 5,
    Shielded_GelatoFlicker = 6,
    Factory = 7,
    Enterprise = 8,
    TheBeginning = 9,
    Collaboration = 10,
};
constexpr int BGM_TYPE_COUNT = 11;

/// Where the clips of an effect live, such as "Audio/SFX/Collect"; empty for a type that plays nothing.
std::string_view SFXResourcePath(SFXType sfx);
/// Where a track's clip lives, such as "Audio/BGM/Zapkin Theme".
std::string_view BGMResourcePath(BGMType bgm);

/// The player's two volume settings as the save keeps them.
struct AudioVolumes {
    float sfx = 1.0f;
    float bgm = 1.0f;
};

/// The single, persistent player of all sound: one effect source, one source per coin note,
/// and the main, cross and intro music sources. Lives on its own object for the whole app run.
class AudioManager : public Singleton<AudioManager> {
public:
    /// Music sources by the number callers pass to PlayAudioClip.
    static constexpr int MAIN_SOURCE = 1;
    static constexpr int CROSS_SOURCE = 2;
    static constexpr int INTRO_SOURCE = 3;

    float sfxVolume = 1.0f;
    AudioSource* SFXAudioSource = nullptr;
    std::vector<AudioSource*> collectSFXAudioSources;
    std::map<SFXType, std::vector<AudioClip*>> SFXAudioClipDictionary;
    float bgmVolume = 1.0f;
    AudioSource* BGMAudioSource = nullptr;
    AudioSource* BGMAudioSourceCross = nullptr;
    AudioSource* BGMAudioSourceIntro = nullptr;
    std::map<BGMType, AudioClip*> BGMAudioClipDictionary;
    float fadeSpeed = 0.1f;
    std::vector<float> coinNotes{1.0f, 1.498307f, 1.259921f, 1.122462f};
    int currentCoinNote = 0;

    /// Adds the sources, loads every clip of both tables once, takes the volumes from the save,
    /// plays the coin note whenever the wallet asks for its sound and mutes music while an ad shows.
    void Awake() override;
    void OnDestroy() override;

    /// One effect at sfxVolume × `volume`, a random clip of the type; coin pickups climb the coin melody.
    void PlayAudioClip(SFXType sfxToPlay, float volume);
    /// As an effect: a one-shot on the effect source at sfxVolume. As music: puts the clip on the
    /// main source and starts it, unless that source already holds it.
    void PlayAudioClip(AudioClip* clipToPlay, bool isSfx);
    /// A one-shot of a random clip of the array on the effect source at sfxVolume.
    void PlayAudioClip(const std::vector<AudioClip*>& clipsToPlay);
    /// Starts a track on source 1 (main), 2 (cross) or 3 (intro) from `startTime` seconds at
    /// bgmVolume × `volume`; a source already playing that track keeps playing undisturbed.
    void PlayAudioClip(BGMType bgmToPlay, float volume, int audioSource, float startTime);

    float SFXVolume() const { return sfxVolume; }
    void SetSFXVolume(float volume01);
    float BGMVolume() const { return bgmVolume; }
    void SetBGMVolume(float volume01);

    void ToggleMuteSFXAudio(bool mute);
    /// Mutes or unmutes all three music sources; the volumes stay as they are.
    void ToggleMuteBGMAudio(bool mute);
    bool isSFXAudioMuted() const;
    bool isBGMAudioMuted() const;

    /// Stops the three music sources; main volume back to bgmVolume, cross volume to 0.
    void ResetAllMusic();
    /// Moves volume step by step from the cross source to the main source; the callers put the
    /// tracks on the sources, so `targetSong` is not used.
    void CrossFade(BGMType targetSong);

    /// The clip a music type plays, or null when it has none.
    AudioClip* ClipOf(BGMType bgm) const;
    /// The music source with the number PlayAudioClip takes, or null for another number.
    AudioSource* MusicSource(int audioSource) const;

    /// The player's volumes from the save; full volume before the save is loaded.
    static AudioVolumes SavedVolumes();

private:
    Routine CrossFader();
    AudioSource* AddSource(bool loop);
    void PlayRandomOneShot(AudioSource* source, const std::vector<AudioClip*>& clips, float scale);

    RoutineHandle crossFade_{};
};

}  // namespace zk
