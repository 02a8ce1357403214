#pragma once
#include "platform/audio/AudioDevice.h"
#include "platform/core/EngineSystem.h"

#include <memory>
#include <string>

namespace zk {

class Engine;

struct AudioOptions {
    /// A loopback device mixed once per frame instead of the sound card.
    bool headless = false;
    /// When set, the mix is written to this WAV; capturing needs the loopback device, so the
    /// sound card is not used.
    std::string captureWavPath;
    /// 0 picks: the full rate when the mix is heard or recorded, the lowest rate OpenAL mixes at
    /// for a headless run nobody hears (positions and clip ends still advance exactly).
    int sampleRate = 0;
};

/// The engine's audio: owns the device, mixes the frame's duration of sound on a loopback device
/// at the end of every frame, and moves the listener and spatial sources.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(const AudioOptions& options);
    ~AudioSystem() override;

    /// Opens the device and adds the system to the engine; never fails (no device means silence).
    static AudioSystem* Install(Engine& engine, const AudioOptions& options = {});

    /// Null only when OpenAL could not be used at all.
    AudioDevice* device() const { return device_.get(); }
    /// Starts writing the mix to a WAV (loopback devices only); false with a log line otherwise.
    bool StartCapture(const std::string& wavPath);
    /// Finishes the WAV file; also done at shutdown.
    void StopCapture();

    void EndFrame() override;
    void OnShutdown() override;

private:
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace zk
