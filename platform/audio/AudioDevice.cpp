/*
 * Opens one OpenAL device at a time, a sound card or a loopback device that mixes on demand, and
 * plays sounds on it. The open functions refuse while current_ is set; the constructor sets it and
 * the destructor clears it. On a loopback device Mix turns game time into whole frames, and
 * MixFrames renders them in chunks and passes each chunk to the capture. Voices come from a fixed
 * one-shot pool, tagged by owner, or are single sources tracked in sources_. The destructor
 * deletes both kinds before it releases the clips' buffers and closes the context.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// Upper bound of one render call, which fixes the size of the mix buffer. A request for 10000
// frames is rendered as 4096, 4096 and 1808.
constexpr uint64_t MIX_CHUNK_FRAMES = 4096;
constexpr int MIX_CHANNELS = 2;
constexpr float MIN_PITCH = 0.01f;
constexpr float MAX_PITCH = 8.0f;

// alGetError returns the stored error and clears it. Callers clear it before the calls they want
// checked, or an older error would be blamed on them.
bool CurrentContextOk(const char* what) {
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
        Log::Error("OpenAL failed to {} (error {:#x}).", what, err);
        return false;
    }
    return true;
}

}  // namespace

AudioDevice::AudioDevice(AudioDeviceKind kind, ALCdevice* device, ALCcontext* context, int sampleRate, bool silent, bool heard)
    : kind_(kind),
      device_(device),
      context_(context),
      sampleRate_(sampleRate),
      silent_(silent),
      heard_(heard),
      serial_(nextSerial_++) {
    current_ = this;
    sources_.reserve(64);
    if (kind_ == AudioDeviceKind::Loopback) {
        renderSamples_ = reinterpret_cast<void (*)(ALCdevice_struct*, void*, int)>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
        // Sized for stereo; an unheard mono mix fills only half of it.
        mixBuffer_.resize(MIX_CHUNK_FRAMES * MIX_CHANNELS);
    }
    alGetError();
    for (auto& voice : oneShots_) {
        ALuint source = 0;
        alGenSources(1, &source);
        voice.source = source;
        // A position of zero relative to the listener keeps a voice centred wherever the listener
        // goes, until ApplyParams makes it spatial.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    CurrentContextOk("make the one-shot voices");
}

std::unique_ptr<AudioDevice> AudioDevice::OpenSoundCard() {
    if (current_) {
        Log::Error("An audio device is already open; close it before opening another.");
        return nullptr;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    // Either step may have failed here, so only what was made is freed, the context before its
    // device.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        Log::Warning("No sound device could be opened; the game runs without sound.");
        // current_ is still null at this point because no AudioDevice was constructed, so
        // OpenLoopback does not refuse. The silent flag is set afterwards since OpenLoopback
        // itself always passes false for it.
        auto fallback = OpenLoopback(UNHEARD_SAMPLE_RATE, false);
        if (fallback) fallback->silent_ = true;
        return fallback;
    }
    ALCint rate = DEFAULT_SAMPLE_RATE;
    // Asks for the rate the card really mixes at, which may differ from the default.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<AudioDevice>(new AudioDevice(AudioDeviceKind::SoundCard, device, context, rate, false, true));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate, bool heard) {
    if (current_) {
        Log::Error("An audio device is already open; close it before opening another.");
        return nullptr;
    }
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Error("OpenAL has no loopback device (ALC_SOFT_loopback); audio is off.");
        return nullptr;
    }
    // Extension functions are not exported by every OpenAL library, so they are looked up at run
    // time and may be null.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device) {
        Log::Error("Cannot open an OpenAL loopback device; audio is off.");
        return nullptr;
    }
    // A mix nobody hears is mono: the sources play and end at the very same samples, and half the channels are mixed.
    const ALCint channels = heard ? ALC_STEREO_SOFT : ALC_MONO_SOFT;
    if (formatSupported && !formatSupported(device, sampleRate, channels, ALC_SHORT_SOFT)) {
        Log::Error("The OpenAL loopback device cannot mix 16-bit {} at {} Hz; audio is off.", heard ? "stereo" : "mono", sampleRate);
        alcCloseDevice(device);
        return nullptr;
    }
    // Pairs of attribute and value, ended by a single 0. Rate, channels and type must be those
    // checked above, because the mix buffer and the capture rely on 16-bit samples in this layout.
    const ALCint attrs[] = {ALC_FREQUENCY,
                            sampleRate,
                            ALC_FORMAT_CHANNELS_SOFT,
                            channels,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_SHORT_SOFT,
                            ALC_OUTPUT_LIMITER_SOFT,
                            heard ? ALC_TRUE : ALC_FALSE,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Error("Cannot start mixing on the OpenAL loopback device; audio is off.");
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(AudioDeviceKind::Loopback, device, context, sampleRate, false, heard));
}

AudioDevice::~AudioDevice() {
    // The capture is closed first, while the device still exists.
    StopCapture();
    for (auto& voice : oneShots_) {
        ALuint source = voice.source;
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (ALuint source : sources_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    // OpenAL refuses to delete a buffer that is attached to a source, so the sources go first. The
    // context must still be current for the deletion, so this comes before it is released.
    AudioClip::ReleaseDeviceBuffers();
    // A context has to stop being current before it is destroyed, and the device can close only
    // once its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    if (current_ == this) current_ = nullptr;
}

void AudioDevice::Mix(float dtSec) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (kind_ != AudioDeviceKind::Loopback || !(dtSec > 0.0f)) return;
    pendingFrames_ += static_cast<double>(dtSec) * sampleRate_;
    // The small bias keeps 1/60 s at 48 kHz from landing on 799.99999 frames.
    const auto frames = static_cast<uint64_t>(pendingFrames_ + 1e-6);
    // At 8000 Hz, steps of 1/60 s are 133.33 frames each: two calls mix 133 and the third 134, so
    // no time is lost. The bias can round up past the true sum, hence the floor at zero.
    pendingFrames_ = std::max(0.0, pendingFrames_ - static_cast<double>(frames));
    MixFrames(frames);
}

void AudioDevice::MixFrames(uint64_t frames) {
    if (kind_ != AudioDeviceKind::Loopback || !renderSamples_) return;
    while (frames > 0) {
        const uint64_t chunk = std::min(frames, MIX_CHUNK_FRAMES);
        renderSamples_(device_, mixBuffer_.data(), static_cast<int>(chunk));
        // The chunk has to be written before the next pass renders over the same buffer.
        if (capture_.isOpen()) capture_.Write(mixBuffer_.data(), chunk);
        framesMixed_ += chunk;
        frames -= chunk;
    }
}

bool AudioDevice::StartCapture(const std::string& wavPath) {
    if (kind_ != AudioDeviceKind::Loopback) {
        Log::Error("The mix can only be captured from a loopback device; {} is not written.", wavPath);
        return false;
    }
    // The channel count must match the format the context renders: stereo when heard, mono
    // otherwise.
    return capture_.Open(wavPath, heard_ ? MIX_CHANNELS : 1, sampleRate_);
}

void AudioDevice::StopCapture() { capture_.Close(); }

void AudioDevice::SetListenerPose(const Vec3& worldPos, const Vec3& forward, const Vec3& up) {
    // Our space is left-handed (+z forward, +x right); OpenAL's is right-handed, so z flips.
    alListener3f(AL_POSITION, worldPos.x, worldPos.y, -worldPos.z);
    // OpenAL wants forward first, then up, in one array. A forward of (0, 0, 1) becomes (0, 0,
    // -1), OpenAL's default view direction.
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::SetMasterVolume(float volume01) {
    masterVolume_ = std::clamp(volume01, 0.0f, 1.0f);
    alListenerf(AL_GAIN, masterVolume_);
}

// Returns 0 on failure, which callers treat as having no voice. Only sources that were really made
// enter sources_.
unsigned AudioDevice::CreateSource() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (!CurrentContextOk("make a source")) return 0;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    sources_.push_back(source);
    return source;
}

void AudioDevice::DestroySource(unsigned source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    // An id not in the list, such as 0 or one already destroyed, is ignored. The last entry fills
    // the gap, so the list keeps no order.
    if (it == sources_.end()) return;
    *it = sources_.back();
    sources_.pop_back();
    ALuint id = source;
    alSourceStop(id);
    alDeleteSources(1, &id);
}

// Gain and pitch are limited because OpenAL rejects a negative gain and a pitch that is not
// positive, leaving the old value in place.
void AudioDevice::ApplyParams(unsigned source, const VoiceParams& params) {
    alSourcef(source, AL_GAIN, std::max(0.0f, params.gain));
    alSourcef(source, AL_PITCH, std::clamp(params.pitch, MIN_PITCH, MAX_PITCH));
    alSourcei(source, AL_SOURCE_RELATIVE, params.spatial ? AL_FALSE : AL_TRUE);
    const Vec3 pos = params.spatial ? params.worldPos : Vec3(0.0f);
    alSource3f(source, AL_POSITION, pos.x, pos.y, -pos.z);
}

// A paused voice counts as sounding, so the pool does not hand it out as free.
bool AudioDevice::VoiceSounding(const OneShotVoice& voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void AudioDevice::PlayOneShot(const void* owner, AudioClip& clip, const VoiceParams& ownerParams, float gainScale) {
    const unsigned buffer = clip.DeviceBuffer();
    // Checked before a voice is picked, so a clip without a buffer cannot cut off another sound.
    if (!buffer) return;
    OneShotVoice* chosen = nullptr;
    for (auto& voice : oneShots_) {
        if (!VoiceSounding(voice)) {
            chosen = &voice;
            break;
        }
        // Remembers the busy voice with the lowest start order in case no free one turns up. With
        // orders 5, 3 and 9 all sounding, the voice with 3 is taken.
        if (!chosen || voice.startOrder < chosen->startOrder) chosen = &voice;
    }
    // OpenAL does not allow the buffer of a playing or paused source to be changed, so the voice
    // is stopped first.
    alSourceStop(chosen->source);
    alSourcei(chosen->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(chosen->source, AL_LOOPING, AL_FALSE);
    VoiceParams params = ownerParams;
    params.gain *= gainScale;
    ApplyParams(chosen->source, params);
    alSourcePlay(chosen->source);
    chosen->owner = owner;
    // Kept apart from the owner's gain so that UpdateOneShots can work out the product again. An
    // owner at 0.5 with scale 0.8 sounds at 0.4; when the owner drops to 0.25 the voice goes to
    // 0.2.
    chosen->gainScale = gainScale;
    chosen->startOrder = nextStartOrder_++;
}

void AudioDevice::UpdateOneShots(const void* owner, const VoiceParams& ownerParams) {
    for (auto& voice : oneShots_) {
        // A voice that has finished keeps its owner until it is reused or stopped, so the owner
        // alone does not show that it sounds.
        if (voice.owner != owner || !VoiceSounding(voice)) continue;
        VoiceParams params = ownerParams;
        params.gain *= voice.gainScale;
        ApplyParams(voice.source, params);
    }
}

void AudioDevice::StopOneShots(const void* owner) {
    for (auto& voice : oneShots_) {
        if (voice.owner != owner) continue;
        alSourceStop(voice.source);
        // Taking the buffer off as well means the idle voice no longer blocks its deletion.
        alSourcei(voice.source, AL_BUFFER, 0);
        voice.owner = nullptr;
    }
}

int AudioDevice::OneShotsPlaying(const void* owner) const {
    int count = 0;
    for (const auto& voice : oneShots_)
        if (voice.owner == owner && VoiceSounding(voice)) ++count;
    return count;
}

// Goes through the pool and the tracked sources alike, because one source still holding the buffer
// makes its deletion fail. Sources playing other buffers are left running.
void AudioDevice::DetachBuffer(unsigned buffer) {
    auto detach = [buffer](ALuint source) {
        ALint attached = 0;
        alGetSourcei(source, AL_BUFFER, &attached);
        if (static_cast<unsigned>(attached) != buffer) return;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    };
    for (auto& voice : oneShots_) detach(voice.source);
    for (ALuint source : sources_) detach(source);
}

}  // namespace zk
