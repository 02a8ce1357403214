#include "platform/Systems.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "shell/AudioManager.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace zk::testing {
namespace {

/// A headless run of the real platform set-up with the game's own clips, recorded with --audio-wav.
class HeadlessRun : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        AudioClip::UnloadAll();
    }
};

TEST_F(HeadlessRun, TheRecordedMixHoldsTheEffectAndTheMusicWhereTheyPlayed) {
    Application::SetGeneratedAssetsPath(ZAPKIN_TEST_BUILD_ASSETS);
    const std::string wav = dataDir() + "/run.wav";
    PlatformOptions options;
    options.headless = true;
    options.audioWavPath = wav;
    ASSERT_TRUE(InstallPlatformSystems(engine(), options));
    auto* manager = Create("AudioManager")->AddComponent<AudioManager>();

    Step();
    manager->PlayAudioClip(SFXType::Start_Game, 1.0f);
    StepSeconds(2.0f);
    manager->PlayAudioClip(BGMType::Main_Theme, 1.0f, AudioManager::MAIN_SOURCE, 0.0f);
    StepSeconds(2.0f);
    manager->ResetAllMusic();
    StepSeconds(1.0f);
    engine().GetSystem<AudioSystem>()->StopCapture();

    const auto bytes = ReadFile(wav, 64u << 20);
    ASSERT_TRUE(bytes.has_value());
    std::string error;
    auto pcm = DecodeWav(*bytes, error);
    ASSERT_TRUE(pcm.has_value()) << error;
    const Mixdown mix{std::move(*pcm)};
    EXPECT_NEAR(mix.seconds(), 5.0 + 1.0 / 60.0, 0.02);
    // The effect's clip is 1.7 s long and starts alone; the music starts at 2 s and stops at 4 s.
    const double effect = mix.Rms(0.05, 1.0);
    const double between = mix.Rms(1.75, 2.0);
    const double music = mix.Rms(2.1, 3.9);
    const double after = mix.Rms(4.1, 5.0);
    EXPECT_GT(effect, 0.03);
    EXPECT_LT(between, 0.01);
    EXPECT_GT(music, 0.03);
    EXPECT_LT(after, 1e-4);
}

}  // namespace
}  // namespace zk::testing
