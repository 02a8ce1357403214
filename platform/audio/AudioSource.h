#pragma once
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace zk {

class AudioClip;

/// Plays clips: one clip of its own (Play, Stop, loop, time) and any number of one-shots that
/// overlap on top of it. Sources are not positional unless made spatial. Without an open audio
/// device a source keeps its settings and stays silent.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    /// Sources that are spatial now, for the audio system to move.
    static const std::vector<AudioSource*>& spatialSources();

    AudioClip* clip() const { return clip_; }
    /// Changing the clip stops the source's own clip; a time set before still applies to the next Play.
    void SetClip(AudioClip* clip);
    float volume() const { return volume_; }
    void SetVolume(float volume01);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    /// A spatial source sounds from its object's position relative to the listener.
    bool spatial() const { return spatial_; }
    void SetSpatial(bool spatial);

    /// Starts the source's clip from the time last set (0 unless SetTime was called), restarting it if it plays.
    void Play();
    /// Stops the clip and the one-shots; the time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once at volume × `volumeScale` without touching the source's own clip; several overlap.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);

    /// True while the source's clip or one of its one-shots sounds.
    bool isPlaying() const;
    /// Playback position of the source's clip in seconds (unscaled by pitch).
    float time() const;
    /// Seeks the clip; wraps for a looping clip, else clamps to its length.
    void SetTime(float timeSec);
    /// Position in sample frames of the clip.
    uint64_t timeSamples() const;

    /// Pushes the object's position to a spatial source; the audio system calls it each frame.
    void SyncPosition();

    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The source's own device voice, made on first need; 0 without a device.
    unsigned Voice();
    bool VoiceValid() const;
    VoiceParams Params(float scale) const;
    void ApplyParams();
    void ReleaseVoice();

    AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool spatial_ = false;
    /// Where the next Play starts, in sample frames of the clip.
    uint64_t startFrame_ = 0;
    unsigned voice_ = 0;
    uint64_t voiceDevice_ = 0;
    /// The clip bound to the voice (the voice is rebound when the clip changes).
    AudioClip* boundClip_ = nullptr;
};

}  // namespace zk
