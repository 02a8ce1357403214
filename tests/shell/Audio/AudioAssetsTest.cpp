#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "shell/AudioManager.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace zk::testing {
namespace {

// A beat at tempo 96 lasts 0.625 s, so a bar of four beats lasts 2.5 s.
constexpr double BEAT_SEC = 60.0 / 96.0;

/// This build's synthesized clips (the test runner's environment may not name the build folder).
std::string GeneratedDir() { return ZAPKIN_TEST_BUILD_ASSETS; }

/// The synthesized clips of this build, read straight from the build's assets folder.
class GeneratedAudio : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetGeneratedAssetsPath(GeneratedDir());
        Application::SetAssetsPath(SourceAssetsDir());
    }
    // Clips are cached across tests, so the cache is emptied to make the next test load its own.
    void TearDown() override { AudioClip::UnloadAll(); }

    // Returns a value, so it cannot use ASSERT. A missing or undecodable file is recorded as a
    // failure and comes back as empty PcmData, which callers must expect.
    static PcmData Read(BGMType bgm) {
        const std::string path = JoinPath(GeneratedDir(), std::string(BGMResourcePath(bgm)) + ".wav");
        const auto bytes = ReadFile(path, 256u << 20);
        EXPECT_TRUE(bytes.has_value()) << path;
        std::string error;
        auto pcm = bytes ? DecodeWav(*bytes, error) : std::nullopt;
        EXPECT_TRUE(pcm.has_value()) << path << ": " << error;
        return pcm ? std::move(*pcm) : PcmData{};
    }
};

TEST_F(GeneratedAudio, EveryEffectPathHasClipsAndEveryTrackItsClip) {
    for (int i = 0; i < SFX_TYPE_COUNT; ++i) {
        const std::string_view path = SFXResourcePath(static_cast<SFXType>(i));
        // An effect type may have no path and is then passed over. Music types get no such
        // exemption: each must load.
        if (path.empty()) continue;
        EXPECT_FALSE(AudioClip::LoadAll(path).empty()) << path;
    }
    for (int i = 0; i < BGM_TYPE_COUNT; ++i) EXPECT_NE(AudioClip::Load(BGMResourcePath(static_cast<BGMType>(i))), nullptr) << i;
}

TEST_F(GeneratedAudio, EffectsThatPickAtRandomHaveSeveralDistinctVariants) {
    for (SFXType sfx : {SFXType::Collision, SFXType::UI_Button, SFXType::pb_bumper, SFXType::pb_wall, SFXType::zap}) {
        const auto clips = AudioClip::LoadAll(SFXResourcePath(sfx));
        ASSERT_GE(clips.size(), 2u) << SFXResourcePath(sfx);
        // The clip's name is its file name without the extension, which lets the test find the
        // file again and compare the first two variants byte by byte.
        const std::string a = *ReadFile(JoinPath(GeneratedDir(), std::string(SFXResourcePath(sfx)) + "/" + clips[0]->name() + ".wav"));
        const std::string b = *ReadFile(JoinPath(GeneratedDir(), std::string(SFXResourcePath(sfx)) + "/" + clips[1]->name() + ".wav"));
        EXPECT_NE(a, b) << SFXResourcePath(sfx);
    }
}

TEST_F(GeneratedAudio, EveryClipSoundsWithoutClippingAndEndsInSilence) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(JoinPath(GeneratedDir(), "Audio"))) {
        if (entry.path().extension() != ".wav") continue;
        std::string error;
        const auto pcm = DecodeWav(*ReadFile(entry.path().string(), 256u << 20), error);
        ASSERT_TRUE(pcm.has_value()) << entry.path() << ": " << error;
        int peak = 0;
        double sum = 0;
        for (int16_t s : pcm->samples) {
            // Widening to int first lets the lowest sample, -32768, become 32768, which does not
            // fit in int16_t.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            sum += static_cast<double>(s) * s;
        }
        // Dividing by 32768 brings the level to a 0 to 1 scale; the floor of 0.02 is about 655 in
        // sample units.
        const double rms = std::sqrt(sum / static_cast<double>(pcm->samples.size())) / 32768.0;
        EXPECT_GT(rms, 0.02) << entry.path();
        EXPECT_LT(peak, 32000) << entry.path();
        const bool music = entry.path().string().find("BGM") != std::string::npos;
        // Music loops and may end at any level. An effect stops at its last sample, where a value
        // far from zero would be heard as a click.
        if (!music) {
            EXPECT_LT(std::abs(pcm->samples.back()), 64) << entry.path();
        }
    }
}

/// How far the wave jumps from a frame to the next, at the loop point and on average.
std::pair<double, double> SeamAndTypicalStep(const PcmData& pcm) {
    const size_t frames = pcm.frames();
    double seam = 0, typical = 0;
    for (size_t c = 0; c < 2; ++c) {
        seam = std::max(seam, std::abs(static_cast<double>(pcm.samples[c]) - pcm.samples[(frames - 1) * 2 + c]));
        double sum = 0;
        for (size_t i = 1; i < frames; ++i)
            sum += std::abs(static_cast<double>(pcm.samples[i * 2 + c]) - pcm.samples[(i - 1) * 2 + c]);
        typical = std::max(typical, sum / static_cast<double>(frames - 1));
    }
    return {seam, typical};
}

TEST_F(GeneratedAudio, TracksAreSeamlessLoopsOfWholeBarsAtTempo96) {
    for (int i = 0; i < BGM_TYPE_COUNT; ++i) {
        const auto bgm = static_cast<BGMType>(i);
        const PcmData pcm = Read(bgm);
        ASSERT_EQ(pcm.channels, 2) << BGMResourcePath(bgm);
        // Frames over sample rate gives seconds, and dividing by 0.625 gives beats: 40 s is 64
        // beats, or 16 bars.
        const double beats = static_cast<double>(pcm.frames()) / pcm.sampleRate / BEAT_SEC;
        // Rounds to the nearest whole bar: 65 beats would round to 64 and miss by 1. The tolerance
        // is finer than one frame, which at 44,100 Hz is about 0.00004 of a beat.
        EXPECT_NEAR(beats, std::round(beats / 4) * 4, 1e-6) << BGMResourcePath(bgm);
        EXPECT_GE(beats, 16.0) << BGMResourcePath(bgm);
        const auto [seam, typical] = SeamAndTypicalStep(pcm);
        // The limit follows the track's own movement: an average step of 100 allows a seam below
        // 664. The fixed 64 keeps very quiet tracks from failing on tiny jumps.
        EXPECT_LT(seam, 6.0 * typical + 64.0) << BGMResourcePath(bgm);
    }
}

TEST_F(GeneratedAudio, EachShieldedTrackIsItsPlainTrackWithALayerOnTop) {
    const std::vector<std::pair<BGMType, BGMType>> pairs = {{BGMType::Main_Theme, BGMType::Shielded_Main_Theme},
                                                            {BGMType::Electro_Hiphop, BGMType::Shielded_Electro_Hiphop},
                                                            {BGMType::GelatoFlicker, BGMType::Shielded_GelatoFlicker}};
    for (const auto& [plainType, shieldedType] : pairs) {
        const PcmData plain = Read(plainType);
        const PcmData shielded = Read(shieldedType);
        // Stops here on a mismatch, because the loop below indexes both tracks by the plain one's
        // length.
        ASSERT_EQ(plain.frames(), shielded.frames()) << BGMResourcePath(shieldedType);
        // The layer adds energy, and the two agree closely enough that a switch keeps the beat:
        // the plain track is most of the shielded one at every moment.
        double plainEnergy = 0, shieldedEnergy = 0, shared = 0;
        for (size_t s = 0; s < plain.samples.size(); ++s) {
            plainEnergy += static_cast<double>(plain.samples[s]) * plain.samples[s];
            shieldedEnergy += static_cast<double>(shielded.samples[s]) * shielded.samples[s];
            shared += static_cast<double>(plain.samples[s]) * shielded.samples[s];
        }
        EXPECT_GT(shieldedEnergy, plainEnergy) << BGMResourcePath(shieldedType);
        // A layer unrelated to the plain track and with half its energy gives 1 / sqrt(1.5), about
        // 0.82. The limit of 0.7 is reached when such a layer grows about as strong as the track
        // itself.
        EXPECT_GT(shared / std::sqrt(plainEnergy * shieldedEnergy), 0.7) << BGMResourcePath(shieldedType);
    }
}

TEST_F(GeneratedAudio, EveryTrackHasItsOwnMusic) {
    std::vector<PcmData> tracks;
    for (BGMType bgm : {BGMType::Main_Theme, BGMType::Electro_Hiphop, BGMType::MindTheArrow, BGMType::GelatoFlicker, BGMType::Factory,
                        BGMType::Enterprise, BGMType::TheBeginning, BGMType::Collaboration})
        tracks.push_back(Read(bgm));
    for (size_t a = 0; a < tracks.size(); ++a)
        for (size_t b = a + 1; b < tracks.size(); ++b) {
            const size_t n = std::min(tracks[a].samples.size(), tracks[b].samples.size());
            double ea = 0, eb = 0, shared = 0;
            for (size_t s = 0; s < n; s += 3) {
                ea += static_cast<double>(tracks[a].samples[s]) * tracks[a].samples[s];
                eb += static_cast<double>(tracks[b].samples[s]) * tracks[b].samples[s];
                shared += static_cast<double>(tracks[a].samples[s]) * tracks[b].samples[s];
            }
            EXPECT_LT(std::abs(shared) / std::sqrt(ea * eb), 0.3) << a << " and " << b;
        }
}

}  // namespace
}  // namespace zk::testing
