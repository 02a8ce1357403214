/*
 * Finds, decodes and caches sound files, and pairs each clip with a buffer on the open OpenAL
 * device. Load and LoadAll resolve a resource path against the asset roots and go through Cached,
 * which keeps ownership of the clip and tries to upload it at once. DeviceBuffer makes the buffer
 * on demand and then drops samples that can be read again from a file. A shared registry lists the
 * live clips, so the buffers of all of them can be released together.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <AL/al.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

namespace zk {
namespace {

namespace fs = std::filesystem;

constexpr const char* EXTENSIONS[] = {".ogg", ".wav"};
constexpr size_t MAX_CLIP_FILE_BYTES = 256u << 20;

// `live` lists clips from Create as well, which their callers own; `byFile` owns those loaded from
// files.
struct ClipRegistry {
    // Declared first so it outlives the cache while the cached clips unregister at exit.
    std::vector<AudioClip*> live;
    std::map<std::string, std::unique_ptr<AudioClip>> byFile;
};

ClipRegistry& Registry() {
    static ClipRegistry registry;
    return registry;
}

// Generated assets come first, so a file there wins over its namesake in the assets folder. Equal
// paths are searched once.
std::vector<std::string> Roots() {
    std::vector<std::string> roots{Application::generatedAssetsPath()};
    if (Application::assetsPath() != roots.front()) roots.push_back(Application::assetsPath());
    return roots;
}

bool IsClipFile(const fs::path& path) {
    std::string ext = path.extension().string();
    // Lets a folder scan accept ".OGG" too. The unsigned char parameter matters because tolower is
    // undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(EXTENSIONS), std::end(EXTENSIONS), ext) != std::end(EXTENSIONS);
}

std::optional<PcmData> ReadClipFile(const std::string& filePath) {
    const auto bytes = ReadFile(filePath, MAX_CLIP_FILE_BYTES);
    if (!bytes) {
        Log::Error("Cannot read the audio clip {}", filePath);
        return std::nullopt;
    }
    std::string error;
    auto pcm = DecodeAudio(*bytes, error);
    if (!pcm) {
        Log::Error("Cannot decode the audio clip {}: {}", filePath, error);
        return std::nullopt;
    }
    // The decoder can return samples and an error together when a stream breaks off midway; that
    // is a warning, not a failure.
    if (!error.empty()) Log::Warning("Audio clip {}: {}; playing what could be read.", filePath, error);
    return pcm;
}

}  // namespace

// Members initialise in declaration order, so frames_ is counted before pcm_ takes the samples.
// The count must be stored, since the samples may be dropped after an upload.
AudioClip::AudioClip(std::string name, std::string filePath, PcmData pcm)
    : name_(std::move(name)),
      filePath_(std::move(filePath)),
      channels_(pcm.channels),
      frequency_(pcm.sampleRate),
      frames_(pcm.frames()),
      pcm_(std::move(pcm)) {
    Registry().live.push_back(this);
}

AudioClip::~AudioClip() {
    ReleaseDeviceBuffer();
    auto& live = Registry().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, PcmData pcm) {
    // The upload knows only mono and stereo formats, and the sample rate serves as a divisor in
    // Downmix.
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0) {
        Log::Error("Audio clip {} needs one or two channels and a sample rate.", name);
        return nullptr;
    }
    // The empty file path marks samples that cannot be read again, so DeviceBuffer keeps them.
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), {}, std::move(pcm)));
}

AudioClip* AudioClip::Cached(const std::string& filePath) {
    auto& cache = Registry().byFile;
    if (auto it = cache.find(filePath); it != cache.end()) return it->second.get();
    auto pcm = ReadClipFile(filePath);
    // A failure is not cached, so the next request tries the file again.
    if (!pcm) return nullptr;
    auto clip = std::unique_ptr<AudioClip>(new AudioClip(fs::path(filePath).stem().string(), filePath, std::move(*pcm)));
    AudioClip* raw = clip.get();
    cache.emplace(filePath, std::move(clip));
    // Upload now when a device is open, so the first play does not stall.
    raw->DeviceBuffer();
    return raw;
}

AudioClip* AudioClip::Load(std::string_view resourcePath) {
    // Root order outranks extension: a ".wav" in the first root wins over an ".ogg" in the second.
    for (const auto& root : Roots()) {
        for (const char* ext : EXTENSIONS) {
            const std::string file = JoinPath(root, std::string(resourcePath) + ext);
            std::error_code ec;
            if (fs::is_regular_file(file, ec)) return Cached(file);
        }
    }
    Log::Warning("No audio clip at \"{}\"", resourcePath);
    return nullptr;
}

std::vector<AudioClip*> AudioClip::LoadAll(std::string_view resourcePath) {
    std::vector<AudioClip*> clips;
    std::set<std::string> seen;
    auto add = [&](const std::string& root, const fs::path& file) {
        const std::string relative = fs::path(file).lexically_relative(root).string();
        // Compares paths relative to their root, so a file in the first root hides its namesake in
        // the second, even if it turns out to be unreadable. The same name with another extension
        // counts as a separate clip.
        if (!seen.insert(relative).second) return;
        if (AudioClip* clip = Cached(file.string())) clips.push_back(clip);
    };
    for (const auto& root : Roots()) {
        std::error_code ec;
        for (const char* ext : EXTENSIONS) {
            const fs::path file = JoinPath(root, std::string(resourcePath) + ext);
            if (fs::is_regular_file(file, ec)) add(root, file);
        }
        const fs::path folder = JoinPath(root, resourcePath);
        if (!fs::is_directory(folder, ec)) continue;
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && IsClipFile(it->path())) files.push_back(it->path());
        // Directory iteration has no specified order; sorting makes the result repeatable.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) add(root, file);
    }
    if (clips.empty()) Log::Warning("No audio clips at \"{}\"", resourcePath);
    return clips;
}

void AudioClip::UnloadAll() { Registry().byFile.clear(); }

size_t AudioClip::cachedCount() { return Registry().byFile.size(); }

namespace {

// Averages the channels and takes the nearest frame at the new rate; fine for a mix nobody hears.
PcmData Downmix(const PcmData& pcm, int rate) {
    PcmData out;
    out.channels = 1;
    out.sampleRate = rate;
    const size_t frames = pcm.frames();
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) * rate / pcm.sampleRate));
    out.samples.resize(outFrames);
    const size_t channels = static_cast<size_t>(pcm.channels);
    for (size_t i = 0; i < outFrames; ++i) {
        // From 48000 Hz to 8000 Hz, output frame 1 takes source frame 6. With no frames, frames -
        // 1 would wrap; DeviceBuffer returns on empty samples before it gets here.
        const size_t from = std::min(frames - 1, static_cast<size_t>(static_cast<double>(i) * pcm.sampleRate / rate));
        int sum = 0;
        for (size_t c = 0; c < channels; ++c) sum += pcm.samples[from * channels + c];
        out.samples[i] = static_cast<int16_t>(sum / static_cast<int>(channels));
    }
    return out;
}

}  // namespace

unsigned AudioClip::DeviceBuffer() {
    AudioDevice* device = AudioDevice::current();
    if (!device) return 0;
    // A buffer id is valid only on the device that made it. If the serial differs, the old id is
    // forgotten without a delete and the clip is uploaded again.
    if (buffer_ && bufferDevice_ == device->serial()) return buffer_;
    buffer_ = 0;
    if (pcm_.samples.empty() && !filePath_.empty()) {
        auto pcm = ReadClipFile(filePath_);
        if (!pcm) return 0;
        pcm_ = std::move(*pcm);
    }
    if (pcm_.samples.empty()) return 0;
    // Clears any older error, so the check after the upload sees only its own.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    deviceFrameScale_ = 1.0;
    if (!device->heard() && frequency_ > device->sampleRate() && pcm_.channels > 0) {
        // Nobody hears this mix, only its timing counts: a mono copy at the mix rate spares the mixer
        // resampling every source on every frame.
        const PcmData cheap = Downmix(pcm_, device->sampleRate());
        // For a 48000 Hz clip on an 8000 Hz mix this is 1/6, so clip frame 600 is buffer frame
        // 100.
        deviceFrameScale_ = static_cast<double>(device->sampleRate()) / frequency_;
        alBufferData(buffer, AL_FORMAT_MONO16, cheap.samples.data(), static_cast<ALsizei>(cheap.samples.size() * sizeof(int16_t)),
                     device->sampleRate());
    } else {
        const ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, pcm_.samples.data(), static_cast<ALsizei>(pcm_.samples.size() * sizeof(int16_t)), frequency_);
    }
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
        Log::Error("Cannot hand the audio clip {} to the sound device (OpenAL error {:#x}).", name_, err);
        if (buffer) alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffer_ = buffer;
    bufferDevice_ = device->serial();
    // The device holds its own copy; a clip read from a file can read it again for another device.
    if (!filePath_.empty()) pcm_ = PcmData{};
    return buffer_;
}

void AudioClip::ReleaseDeviceBuffer() {
    AudioDevice* device = AudioDevice::current();
    if (buffer_ && device && device->serial() == bufferDevice_) {
        // OpenAL refuses to delete a buffer still attached to a source, so it is detached first.
        // If its device is gone or replaced, only the id is forgotten.
        device->DetachBuffer(buffer_);
        ALuint buffer = buffer_;
        alDeleteBuffers(1, &buffer);
    }
    buffer_ = 0;
    bufferDevice_ = 0;
}

// The clips stay registered and usable; each uploads again at its next DeviceBuffer call.
void AudioClip::ReleaseDeviceBuffers() {
    for (AudioClip* clip : Registry().live) clip->ReleaseDeviceBuffer();
}

}  // namespace zk
