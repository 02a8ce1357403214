/*
 * Picks the sound card or a loopback device from the options and then drives it once per frame.
 * EndFrame places the listener, then the spatial sources, and mixes last, so the sound of a frame
 * uses that frame's positions. Without a device, frames do nothing and StartCapture returns false.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zk {

AudioSystem::AudioSystem(const AudioOptions& options) {
    const bool capturing = !options.captureWavPath.empty();
    const bool loopback = options.headless || capturing;
    int rate = options.sampleRate;
    // A positive rate is kept. Otherwise a headless run without capture gets 8000 Hz and a
    // captured one 48000; OpenSoundCard takes no rate.
    if (rate <= 0) rate = options.headless && !capturing ? AudioDevice::UNHEARD_SAMPLE_RATE : AudioDevice::DEFAULT_SAMPLE_RATE;
    device_ = loopback ? AudioDevice::OpenLoopback(rate, capturing) : AudioDevice::OpenSoundCard();
    if (device_ && !options.captureWavPath.empty()) StartCapture(options.captureWavPath);
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Install(Engine& engine, const AudioOptions& options) {
    return engine.AddSystem(std::make_unique<AudioSystem>(options));
}

bool AudioSystem::StartCapture(const std::string& wavPath) {
    if (!device_) {
        Log::Error("There is no audio device to capture; {} is not written.", wavPath);
        return false;
    }
    return device_->StartCapture(wavPath);
}

void AudioSystem::StopCapture() {
    if (device_) device_->StopCapture();
}

void AudioSystem::EndFrame() {
    if (!device_) return;
    if (const AudioListener* listener = AudioListener::active()) {
        const Transform& t = listener->transform();
        device_->SetListenerPose(t.position(), t.forward(), t.up());
    }
    for (AudioSource* source : AudioSource::spatialSources()) source->SyncPosition();
    // Sound follows real time: a paused game (time scale 0) keeps its music going.
    device_->Mix(Time::unscaledDeltaTime());
}

// Completes the WAV at shutdown, while device_ itself lives on until the system is destroyed.
void AudioSystem::OnShutdown() { StopCapture(); }

}  // namespace zk
