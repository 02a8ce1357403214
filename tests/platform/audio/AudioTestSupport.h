#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace zk::testing {

/// A sine tone, `amplitude` of full scale.
inline PcmData Tone(float hz, float seconds, float amplitude = 0.3f, int channels = 1, int sampleRate = 48000) {
    PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = sampleRate;
    const auto frames = static_cast<size_t>(seconds * static_cast<float>(sampleRate));
    pcm.samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / sampleRate);
        for (int c = 0; c < channels; ++c)
            pcm.samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<int16_t>(std::lrint(v * 32767.0));
    }
    return pcm;
}

/// Writes `pcm` as "<root>/<resourceFile>", making the folders on the way.
inline void WriteClipFile(const std::string& root, const std::string& resourceFile, const PcmData& pcm) {
    const std::string path = JoinPath(root, resourceFile);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(WriteFileAtomic(path, EncodeWav(pcm))) << path;
}

/// The recorded mix with the measures the tests ask of it.
struct Mixdown {
    PcmData pcm;

    size_t FrameAt(double sec) const { return std::min(pcm.frames(), static_cast<size_t>(std::max(0.0, sec) * pcm.sampleRate)); }
    double seconds() const { return pcm.sampleRate > 0 ? static_cast<double>(pcm.frames()) / pcm.sampleRate : 0.0; }
    /// Root mean square of both channels over [fromSec, toSec), as a fraction of full scale.
    double Rms(double fromSec, double toSec) const {
        const size_t a = FrameAt(fromSec), b = FrameAt(toSec);
        if (b <= a) return 0.0;
        double sum = 0;
        for (size_t i = a * 2; i < b * 2; ++i) sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
        return std::sqrt(sum / static_cast<double>((b - a) * 2)) / 32768.0;
    }
    /// Pitch of a single tone over [fromSec, toSec) from the left channel's rising zero crossings.
    double Frequency(double fromSec, double toSec) const {
        const size_t a = FrameAt(fromSec), b = FrameAt(toSec);
        size_t first = 0, last = 0, crossings = 0;
        for (size_t i = a + 1; i < b; ++i) {
            if (pcm.samples[(i - 1) * 2] < 0 && pcm.samples[i * 2] >= 0) {
                if (crossings == 0) first = i;
                last = i;
                ++crossings;
            }
        }
        if (crossings < 2) return 0.0;
        return static_cast<double>(crossings - 1) * pcm.sampleRate / static_cast<double>(last - first);
    }
};

/// A headless engine with the loopback audio device recording its mix, and a private clip root
/// the test fills with its own tones.
class AudioEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clipRoot = dataDir() + "/clips";
        std::filesystem::create_directories(clipRoot);
        Application::SetGeneratedAssetsPath(clipRoot);
        Application::SetAssetsPath(clipRoot);
        capturePath = dataDir() + "/mix.wav";
        audio = AudioSystem::Install(engine(), {.headless = true, .captureWavPath = capturePath});
        ASSERT_NE(audio, nullptr);
        ASSERT_NE(audio->device(), nullptr);
        ASSERT_TRUE(audio->device()->capturing());
    }
    void TearDown() override {
        EngineTest::TearDown();
        AudioClip::UnloadAll();
    }
    /// Seconds of sound mixed so far: where the next sound starts in the recording.
    double mixedSeconds() const { return static_cast<double>(audio->device()->framesMixed()) / audio->device()->sampleRate(); }
    /// Ends the recording and reads it back.
    Mixdown StopAndRead() {
        audio->StopCapture();
        Mixdown mix;
        auto bytes = ReadFile(capturePath, 512u << 20);
        EXPECT_TRUE(bytes.has_value());
        if (!bytes) return mix;
        std::string error;
        auto pcm = DecodeWav(*bytes, error);
        EXPECT_TRUE(pcm.has_value()) << error;
        if (pcm) mix.pcm = std::move(*pcm);
        return mix;
    }

    std::string clipRoot;
    std::string capturePath;
    AudioSystem* audio = nullptr;
};

}  // namespace zk::testing
