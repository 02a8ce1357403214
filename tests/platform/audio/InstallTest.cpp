/*
 * Checks that the platform options alone set up a loopback audio device whose mix ends up in a WAV
 * file. The engine is shut down and destroyed before the file is read back.
 */
#include "platform/Systems.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace zk::testing {
namespace {

TEST(AudioSystemInstall, AudioWavOptionRecordsTheHeadlessMix) {
    TempDir temp;
    const std::string wav = temp.File("run.wav");
    {
        Engine engine(EngineConfig{.headless = true});
        PlatformOptions options;
        options.headless = true;
        options.audioWavPath = wav;
        ASSERT_TRUE(InstallPlatformSystems(engine, options));
        auto* system = engine.GetSystem<AudioSystem>();
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->device(), nullptr);
        EXPECT_EQ(system->device()->kind(), AudioDeviceKind::Loopback);
        for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
        engine.Shutdown();
    }
    const auto bytes = ReadFile(wav);
    ASSERT_TRUE(bytes.has_value());
    std::string error;
    const auto pcm = DecodeWav(*bytes, error);
    ASSERT_TRUE(pcm.has_value()) << error;
    // Thirty steps of a sixtieth are half a second, or 24000 frames at 48000 a second. The length
    // must be exact although no source was created.
    EXPECT_EQ(pcm->frames(), 24000u);
}

}  // namespace
}  // namespace zk::testing
