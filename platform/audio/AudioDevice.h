#pragma once
#include "platform/audio/WavWriter.h"
#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace zk {

class AudioClip;

enum class AudioDeviceKind {
    /// The sound card, mixing on its own thread in real time.
    SoundCard,
    /// Mixes only when asked (ALC_SOFT_loopback), as fast as the game runs.
    Loopback,
};

/// How a one-shot or a source's voice sounds.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool spatial = false;
    Vec3 worldPos{0.0f};
};

/// The OpenAL device and context, the pool of one-shot voices and the mix capture. One device
/// is current at a time; sources and clips talk to it through current().
class AudioDevice {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;
    /// Mixing costs about in proportion to the rate; this is the lowest OpenAL Soft accepts.
    static constexpr int UNHEARD_SAMPLE_RATE = 8000;
    static constexpr int ONE_SHOT_VOICES = 32;

    /// The sound card. Without one, a loopback device whose mix goes nowhere, after one warning,
    /// so the game behaves the same and just stays silent. Null only if OpenAL itself is unusable.
    static std::unique_ptr<AudioDevice> OpenSoundCard();
    /// A loopback device mixing stereo 16-bit at `sampleRate`; null (logged) if the extension is missing.
    /// A mix nobody hears (`heard` false) skips OpenAL's output limiter, which costs most of the
    /// mixing time; a recorded mix keeps it, so loud moments are not clipped.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate = DEFAULT_SAMPLE_RATE, bool heard = true);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    static AudioDevice* current() { return current_; }

    AudioDeviceKind kind() const { return kind_; }
    /// True when the sound card was missing and the mix is discarded.
    bool silent() const { return silent_; }
    /// False for a mix that nobody hears (a headless run without a recording).
    bool heard() const { return heard_; }
    int sampleRate() const { return sampleRate_; }
    /// Tells devices apart, so handles made on an earlier device are not used on a later one.
    uint64_t serial() const { return serial_; }

    /// Loopback only: mixes `dtSec` worth of frames, carrying the fraction of a frame to the next call.
    void Mix(float dtSec);
    /// Loopback only: mixes exactly `frames` frames (and records them while capturing).
    void MixFrames(uint64_t frames);
    uint64_t framesMixed() const { return framesMixed_; }

    /// Records every frame mixed from now on into a 16-bit stereo WAV (loopback only).
    bool StartCapture(const std::string& wavPath);
    void StopCapture();
    bool capturing() const { return capture_.isOpen(); }

    /// The listener the game says (2D game: usually left at the origin).
    void SetListenerPose(const Vec3& worldPos, const Vec3& forward, const Vec3& up);
    /// Scales everything that sounds.
    void SetMasterVolume(float volume01);
    float masterVolume() const { return masterVolume_; }

    /// A source of the device for a component's own voice; freed with DestroySource or with the device.
    unsigned CreateSource();
    void DestroySource(unsigned source);
    /// Sets gain, pitch and position of a source.
    static void ApplyParams(unsigned source, const VoiceParams& params);

    /// Starts `clip` on a free voice of the pool, owned by `owner`, at the owner's gain × `gainScale`;
    /// when all voices are busy, the oldest stops.
    void PlayOneShot(const void* owner, AudioClip& clip, const VoiceParams& ownerParams, float gainScale);
    /// Follows a change of the owner's volume, pitch or mute on its voices that still sound.
    void UpdateOneShots(const void* owner, const VoiceParams& ownerParams);
    void StopOneShots(const void* owner);
    int OneShotsPlaying(const void* owner) const;

    /// Detaches a buffer from every source so it can be deleted.
    void DetachBuffer(unsigned buffer);

private:
    struct OneShotVoice {
        unsigned source = 0;
        const void* owner = nullptr;
        float gainScale = 1.0f;
        uint64_t startOrder = 0;
    };

    AudioDevice(AudioDeviceKind kind, ALCdevice_struct* device, ALCcontext_struct* context, int sampleRate, bool silent, bool heard);
    bool VoiceSounding(const OneShotVoice& voice) const;

    static inline AudioDevice* current_ = nullptr;
    static inline uint64_t nextSerial_ = 1;

    AudioDeviceKind kind_;
    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    int sampleRate_;
    bool silent_;
    bool heard_;
    uint64_t serial_;
    float masterVolume_ = 1.0f;

    std::vector<unsigned> sources_;
    std::array<OneShotVoice, ONE_SHOT_VOICES> oneShots_{};
    uint64_t nextStartOrder_ = 1;

    void (*renderSamples_)(ALCdevice_struct*, void*, int) = nullptr;
    std::vector<int16_t> mixBuffer_;
    double pendingFrames_ = 0.0;
    uint64_t framesMixed_ = 0;
    WavWriter capture_;
};

}  // namespace zk
