/*
 * Plays a clip on a voice of its own, made when first needed, and overlapping one-shots on the
 * device's pool with this object as their owner. A voice id means something only on the device
 * that made it, so VoiceValid is checked before OpenAL is called with it. Setters store their
 * value and then push it to voices that exist, so a setting made without a device takes effect at
 * the next Play. A start position waits in startFrame_ until Play uses it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Holds plain pointers to sources that are spatial. SetSpatial adds one only on a change, so none
// is listed twice, and the destructor removes it before the pointer dangles.
std::vector<AudioSource*>& SpatialRegistry() {
    static std::vector<AudioSource*> sources = [] {
        std::vector<AudioSource*> v;
        v.reserve(64);
        return v;
    }();
    return sources;
}

void Unregister(AudioSource* source) {
    auto& all = SpatialRegistry();
    all.erase(std::remove(all.begin(), all.end(), source), all.end());
}

}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    ReleaseVoice();
    Unregister(this);
}

const std::vector<AudioSource*>& AudioSource::spatialSources() { return SpatialRegistry(); }

// A later device may hand out the same id again, so the device's serial is compared too.
bool AudioSource::VoiceValid() const {
    const AudioDevice* device = AudioDevice::current();
    return voice_ != 0 && device && device->serial() == voiceDevice_;
}

unsigned AudioSource::Voice() {
    if (VoiceValid()) return voice_;
    AudioDevice* device = AudioDevice::current();
    // An id from an earlier device is dropped without being deleted, since it went with that
    // device. The new source has no buffer yet, so boundClip_ is cleared as well.
    voice_ = 0;
    boundClip_ = nullptr;
    if (!device) return 0;
    voice_ = device->CreateSource();
    voiceDevice_ = device->serial();
    if (voice_) {
        alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
        AudioDevice::ApplyParams(voice_, Params(1.0f));
    }
    return voice_;
}

void AudioSource::ReleaseVoice() {
    AudioDevice* device = AudioDevice::current();
    if (!device) return;
    // One-shots know their owner only by address. Left running, they could be taken for those of a
    // new object at the same address.
    device->StopOneShots(this);
    if (VoiceValid()) device->DestroySource(voice_);
    voice_ = 0;
    boundClip_ = nullptr;
}

VoiceParams AudioSource::Params(float scale) const {
    VoiceParams params;
    // Mute only zeroes the gain: the voice plays on and its position advances, so unmuting comes
    // in further along.
    params.gain = mute_ ? 0.0f : volume_ * scale;
    params.pitch = pitch_;
    params.spatial = spatial_;
    if (spatial_) params.worldPos = transform().position();
    return params;
}

void AudioSource::ApplyParams() {
    AudioDevice* device = AudioDevice::current();
    if (!device) return;
    if (VoiceValid()) AudioDevice::ApplyParams(voice_, Params(1.0f));
    device->UpdateOneShots(this, Params(1.0f));
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == clip_) return;
    clip_ = clip;
    // The old buffer comes off at once and the new clip is bound by the next Play. One-shots of
    // the old clip keep sounding.
    if (VoiceValid() && boundClip_) {
        alSourceStop(voice_);
        alSourcei(voice_, AL_BUFFER, 0);
        boundClip_ = nullptr;
    }
}

void AudioSource::SetVolume(float volume01) {
    volume_ = std::clamp(volume01, 0.0f, 1.0f);
    ApplyParams();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    ApplyParams();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyParams();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (VoiceValid()) alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetSpatial(bool spatial) {
    if (spatial == spatial_) return;
    spatial_ = spatial;
    if (spatial_)
        SpatialRegistry().push_back(this);
    else
        Unregister(this);
    ApplyParams();
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource on {} has no clip to play.", name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ({}).", name());
        return;
    }
    const unsigned voice = Voice();
    // The clip may have changed since SetTime, so the start is limited to its last frame: 50000 in
    // a clip of 48000 frames becomes 47999. An empty clip gives 0 instead of wrapping below zero.
    const uint64_t start = std::min<uint64_t>(startFrame_, clip_->samples() ? clip_->samples() - 1 : 0);
    // The start position serves one Play; the next begins at 0 unless SetTime is called again.
    startFrame_ = 0;
    if (!voice) return;
    const unsigned buffer = clip_->DeviceBuffer();
    if (!buffer) return;
    // Stopping first lets the buffer be changed and makes Play on a sounding source start over.
    alSourceStop(voice);
    if (boundClip_ != clip_) {
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        boundClip_ = clip_;
    }
    alSourcei(voice, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    AudioDevice::ApplyParams(voice, Params(1.0f));
    // An offset set on a stopped source applies when it starts.
    alSourcei(voice, AL_SAMPLE_OFFSET, static_cast<ALint>(static_cast<double>(start) * clip_->deviceFrameScale()));
    alSourcePlay(voice);
}

void AudioSource::Stop() {
    startFrame_ = 0;
    if (AudioDevice* device = AudioDevice::current()) device->StopOneShots(this);
    if (VoiceValid()) alSourceStop(voice_);
}

void AudioSource::Pause() {
    // Acts on the source's own voice only; its one-shots go on.
    if (VoiceValid()) alSourcePause(voice_);
}

void AudioSource::UnPause() {
    if (!VoiceValid()) return;
    ALint state = AL_STOPPED;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    // Playing a source that already plays would restart it, and a stopped one would start, so only
    // a paused voice is resumed.
    if (state == AL_PAUSED) alSourcePlay(voice_);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot on {} was called without a clip.", name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ({}).", name());
        return;
    }
    if (AudioDevice* device = AudioDevice::current()) device->PlayOneShot(this, *clip, Params(1.0f), volumeScale);
}

bool AudioSource::isPlaying() const {
    const AudioDevice* device = AudioDevice::current();
    if (!device) return false;
    if (VoiceValid()) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice_, AL_SOURCE_STATE, &state);
        // A paused voice does not count as playing, but one-shots still sounding do.
        if (state == AL_PLAYING) return true;
    }
    return device->OneShotsPlaying(this) > 0;
}

uint64_t AudioSource::timeSamples() const {
    if (VoiceValid() && boundClip_) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice_, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) {
            ALint offset = 0;
            alGetSourcei(voice_, AL_SAMPLE_OFFSET, &offset);
            // Turns the offset in the device buffer back into clip frames: at a scale of 0.25,
            // offset 4000 is frame 16000.
            return static_cast<uint64_t>(std::max(0, offset) / boundClip_->deviceFrameScale());
        }
    }
    return startFrame_;
}

float AudioSource::time() const {
    if (!clip_ || clip_->frequency() <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(timeSamples()) / clip_->frequency());
}

void AudioSource::SetTime(float timeSec) {
    if (!clip_ || clip_->samples() == 0) return;
    const double length = static_cast<double>(clip_->samples());
    double frame = std::max(0.0, static_cast<double>(timeSec)) * clip_->frequency();
    // For a clip of 48000 frames at 48000 Hz, 2.5 s is frame 120000: looping wraps it to 24000,
    // otherwise it stops at 47999.
    frame = loop_ ? std::fmod(frame, length) : std::min(frame, length - 1.0);
    startFrame_ = static_cast<uint64_t>(frame);
    // With no voice holding this clip there is nothing to seek, and the stored frame waits for
    // Play.
    if (!VoiceValid() || boundClip_ != clip_) return;
    ALint state = AL_STOPPED;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) {
        alSourcei(voice_, AL_SAMPLE_OFFSET, static_cast<ALint>(static_cast<double>(startFrame_) * clip_->deviceFrameScale()));
    }
}

void AudioSource::SyncPosition() {
    // Moves only the own voice; one-shots keep their position until a setter such as SetVolume
    // updates them.
    if (spatial_ && VoiceValid()) AudioDevice::ApplyParams(voice_, Params(1.0f));
}

// Keeps the voice for the next Play; OnDestroy gives it back to the device.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

}  // namespace zk
