/*
 * Checks the audio system as a whole: how much sound a frame mixes, which sample rate is chosen,
 * and what happens when a capture or a sound device cannot be opened. The Mixing tests share the
 * fixture's engine, while the others build their own because each needs a different configuration
 * or a fresh process. Most compare the mixed length or a source's time with the frame time
 * stepped.
 */
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/platform/audio/AudioTestSupport.h"

#include <cstdlib>

namespace zk::testing {
namespace {

class Mixing : public AudioEngineTest {};

TEST_F(Mixing, EachFrameMixesItsDurationWithTheFractionsCarried) {
    struct Case {
        float dtSec;
        int frames;
    };
    // Both totals run on across the cases, so a fraction lost in one frame length would still show
    // in the next.
    uint64_t expected = 0;
    double exact = 0;
    for (const Case c : {Case{1.0f / 60.0f, 90}, Case{1.0f / 144.0f, 300}, Case{0.1f, 7}, Case{1.0f / 7.0f, 14}}) {
        Step(c.frames, c.dtSec);
        // At 48000 Hz, for example, a frame of 1/144 second is 333.33 samples long; dropping the
        // third each time would lose 100 samples over 300 frames.
        exact += static_cast<double>(c.dtSec) * c.frames * audio->device()->sampleRate();
        expected = static_cast<uint64_t>(exact + 0.5);
        EXPECT_NEAR(static_cast<double>(audio->device()->framesMixed()), static_cast<double>(expected), 1.0) << "dt " << c.dtSec;
    }
    const Mixdown mix = StopAndRead();
    EXPECT_EQ(mix.pcm.channels, 2);
    EXPECT_EQ(mix.pcm.sampleRate, audio->device()->sampleRate());
    EXPECT_EQ(mix.pcm.frames(), audio->device()->framesMixed());
}

TEST_F(Mixing, MusicKeepsGoingWhileGameTimeIsStopped) {
    auto clip = AudioClip::Create("tone", Tone(440.0f, 1.0f));
    auto* source = Create("Music")->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    source->SetLoop(true);
    source->Play();
    // Scaled time now stands still, so the half second mixed below can only come from unscaled
    // frame time.
    Time::SetTimeScale(0.0f);
    const double from = mixedSeconds();
    StepSeconds(0.5f);
    EXPECT_NEAR(mixedSeconds() - from, 0.5, 0.02);
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
}

TEST(AudioSystemRate, AHeadlessRunNobodyHearsMixesCheaplyAndKeepsTime) {
    struct Case {
        std::string capture;
        int expectedRate;
    };
    TempDir temp;
    // Without a capture path nobody can hear a headless mix, so the low rate is expected; asking
    // for a recording brings back the default rate.
    for (const Case& c : {Case{"", AudioDevice::UNHEARD_SAMPLE_RATE}, Case{temp.File("mix.wav"), AudioDevice::DEFAULT_SAMPLE_RATE}}) {
        Engine engine(EngineConfig{.headless = true});
        AudioSystem* system = AudioSystem::Install(engine, {.headless = true, .captureWavPath = c.capture});
        ASSERT_NE(system->device(), nullptr);
        EXPECT_EQ(system->device()->sampleRate(), c.expectedRate);
        auto clip = AudioClip::Create("tone", Tone(440.0f, 0.5f));
        auto* source = engine.scenes().targetScene().CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip.get());
        source->Play();
        // 15 frames of 1/60 second make 0.25 seconds; later, 6 frames take the time from 0.1 to
        // 0.2, and 19 more reach about 0.52, past the clip's end at 0.5.
        for (int i = 0; i < 15; ++i) engine.Step(1.0f / 60.0f);
        EXPECT_NEAR(source->time(), 0.25f, 0.005f) << c.expectedRate;
        // A cheap mix keeps its own copy of the clip at its own rate; times are still the clip's.
        source->SetTime(0.1f);
        EXPECT_NEAR(source->time(), 0.1f, 0.005f) << c.expectedRate;
        for (int i = 0; i < 6; ++i) engine.Step(1.0f / 60.0f);
        EXPECT_NEAR(source->time(), 0.2f, 0.005f) << c.expectedRate;
        for (int i = 0; i < 19; ++i) engine.Step(1.0f / 60.0f);
        EXPECT_FALSE(source->isPlaying()) << c.expectedRate;
        // Shut down while the clip still exists, since the clip is declared after the engine and
        // is destroyed before it.
        engine.Shutdown();
    }
}

TEST_F(Mixing, CaptureOnlyWhereTheMixIsOurs) {
    LogCapture log;
    // The folders do not exist, so the capture is refused with a false result and a logged error.
    EXPECT_FALSE(audio->StartCapture(dataDir() + "/no/such/folder/mix.wav"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot write the audio capture"));
}

// OpenAL reads its driver list once per process, so the missing sound card is faked in a fresh one.
TEST(AudioSystemDeathTest, NoSoundCardMeansOneWarningAndSilenceNotFailure) {
    // This style runs the test binary anew for the child instead of only forking, so no driver
    // list is inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed expectations in a child process would not reach the parent, so the checks are
    // gathered in one flag and reported by exit code. Ten frames make about 0.17 seconds, enough
    // for the time to pass 0.1 while the clip still plays.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            LogCapture log;
            Engine engine(EngineConfig{});
            AudioSystem* system = AudioSystem::Install(engine, {});
            bool ok = system && system->device() && system->device()->silent();
            ok = ok && system->device()->sampleRate() == AudioDevice::UNHEARD_SAMPLE_RATE;
            ok = ok && log.Count("No sound device could be opened; the game runs without sound.") == 1;
            auto clip = AudioClip::Create("tone", Tone(440.0f, 0.5f));
            auto* object = engine.scenes().targetScene().CreateGameObject("Speaker");
            auto* source = object->AddComponent<AudioSource>();
            source->SetClip(clip.get());
            source->Play();
            for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
            ok = ok && source->isPlaying() && source->time() > 0.1f;
            ok = ok && log.Count("No sound device") == 1 && !log.Contains(LogLevel::Error, "");
            engine.Shutdown();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zk::testing
