#pragma once
#include "platform/audio/AudioDecoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// A sound loaded into memory. Clips from resource paths are loaded once and kept until
/// UnloadAll; the device copy is made on first use and survives a device change by reloading.
class AudioClip {
public:
    /// The clip at a resource path such as "Audio/BGM/Zapkin Theme": the file of that name with
    /// ".ogg" or ".wav" under Application::assetsPath(). Null (with a log line) when there is none.
    static AudioClip* Load(std::string_view resourcePath);
    /// Every clip at a resource path: the file of that name, then every clip in the folder of that
    /// name and below, sorted by file path. Empty when there are none.
    static std::vector<AudioClip*> LoadAll(std::string_view resourcePath);
    /// Frees every cached clip; pointers to them dangle afterwards (tests and shutdown).
    static void UnloadAll();
    static size_t cachedCount();

    /// A clip made from samples (tests, tones made at run time); the caller owns it and must keep
    /// it alive while a source holds it.
    static std::unique_ptr<AudioClip> Create(std::string name, PcmData pcm);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The file name without folder and extension.
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    /// Length in sample frames.
    size_t samples() const { return frames_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }

    /// The OpenAL buffer on the current device, uploaded on first use; 0 without a device.
    unsigned DeviceBuffer();
    /// Sample frames of the device buffer per frame of the clip: 1, except on a mix nobody hears,
    /// which gets a mono copy at its own low rate (sources convert their offsets with this).
    double deviceFrameScale() const { return deviceFrameScale_; }
    /// Frees the device copy of every clip; called by the device as it closes.
    static void ReleaseDeviceBuffers();

private:
    AudioClip(std::string name, std::string filePath, PcmData pcm);
    static AudioClip* Cached(const std::string& filePath);
    void ReleaseDeviceBuffer();

    std::string name_;
    std::string filePath_;
    int channels_ = 0;
    int frequency_ = 0;
    size_t frames_ = 0;
    /// Kept only until the device has a copy when the clip can be reread from its file.
    PcmData pcm_;
    unsigned buffer_ = 0;
    uint64_t bufferDevice_ = 0;
    double deviceFrameScale_ = 1.0;
};

}  // namespace zk
