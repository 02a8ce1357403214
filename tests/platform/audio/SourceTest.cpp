/*
 * Checks how an audio source plays clips and one-shots by listening to the recorded mix. A test
 * drives the source, advances the engine with Run, and keeps the span of recording that each
 * stretch covered. StopAndRead then ends the recording and returns it, so spans are gathered first
 * and loudness or pitch is measured afterwards. State such as isPlaying and time is asked directly
 * between steps.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace zk::testing {
namespace {

// Both clips last 0.75 seconds, and the step lengths in the tests are chosen around that figure to
// fall before or after a clip's end.
class Sources : public AudioEngineTest {
protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        source = Create("Speaker")->AddComponent<AudioSource>();
        tone = AudioClip::Create("A440", Tone(440.0f, 0.75f));
        fifth = AudioClip::Create("E659", Tone(659.26f, 0.75f));
    }
    // The base goes first because the source holds plain pointers to the clips, which therefore
    // have to outlive it.
    void TearDown() override {
        AudioEngineTest::TearDown();
        tone.reset();
        fifth.reset();
    }
    /// Plays `seconds` of frames and returns where that stretch begins and ends in the recording.
    std::pair<double, double> Run(float seconds) {
        // Read before stepping, and taken from the mixed length rather than a clock, so the span
        // matches positions in the recording.
        const double from = mixedSeconds();
        StepSeconds(seconds);
        return {from, mixedSeconds()};
    }
    // A span has to be longer than 0.04 seconds to leave anything to measure; a run of 0.2 seconds
    // leaves 0.16.
    double RmsOf(std::pair<double, double> span, const Mixdown& mix) const {
        // Leaves out the edges, where the device ramps a change in.
        return mix.Rms(span.first + 0.02, span.second - 0.02);
    }

    AudioSource* source = nullptr;
    std::unique_ptr<AudioClip> tone;
    std::unique_ptr<AudioClip> fifth;
};

TEST_F(Sources, ALoopingClipSoundsUntilStoppedAndStopRewinds) {
    source->SetClip(tone.get());
    source->SetLoop(true);
    source->Play();
    // Two seconds pass the end of the 0.75 second clip twice, so steady sound here proves the
    // loop.
    const auto playing = Run(2.0f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    const auto stopped = Run(0.5f);
    const Mixdown mix = StopAndRead();
    EXPECT_GT(RmsOf(playing, mix), 0.05);
    EXPECT_NEAR(mix.Frequency(playing.first + 0.1, playing.second - 0.1), 440.0, 2.0);
    EXPECT_LT(RmsOf(stopped, mix), 1e-4);
}

TEST_F(Sources, AClipThatDoesNotLoopEndsOnItsOwn) {
    source->SetClip(tone.get());
    source->Play();
    StepSeconds(0.5f);
    EXPECT_TRUE(source->isPlaying());
    // 0.5 seconds is inside the clip, and 0.9 in total is past its end at 0.75.
    StepSeconds(0.4f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sources, VolumeAndMuteScaleWhatSounds) {
    source->SetClip(tone.get());
    source->SetLoop(true);
    source->Play();
    struct Case {
        float volume;
        bool mute;
        std::pair<double, double> span;
    };
    // The muted case keeps volume 1.0, so its silence can come from mute alone, and the case after
    // it shows that sound returns on unmuting.
    std::vector<Case> cases = {{1.0f, false, {}}, {0.5f, false, {}}, {0.25f, false, {}}, {1.0f, true, {}}, {0.8f, false, {}}};
    for (auto& c : cases) {
        source->SetVolume(c.volume);
        source->SetMute(c.mute);
        c.span = Run(0.5f);
    }
    const Mixdown mix = StopAndRead();
    const double full = RmsOf(cases[0].span, mix);
    ASSERT_GT(full, 0.05);
    for (const auto& c : cases) {
        // Loudness is taken to be linear in volume: at 0.25 the expected level is a quarter of the
        // first case, give or take 3 percent of full.
        const double expected = c.mute ? 0.0 : full * c.volume;
        EXPECT_NEAR(RmsOf(c.span, mix), expected, 0.03 * full) << "volume " << c.volume << (c.mute ? " muted" : "");
    }
}

TEST_F(Sources, OneShotsOverlapOnOneSourceAtTheirScaleAndLeaveItsClipAlone) {
    source->SetClip(fifth.get());
    source->PlayOneShot(tone.get(), 1.0f);
    const auto alone = Run(0.2f);
    source->PlayOneShot(tone.get(), 1.0f);
    // Both tones start in phase a whole number of cycles apart only by chance; compare energy, not amplitude.
    const auto together = Run(0.2f);
    // Play was never called, so this shows that one-shots alone make a source count as playing.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), fifth.get());
    // The later one-shot is 0.2 seconds in, so one more second carries both past their 0.75 second
    // end.
    StepSeconds(1.0f);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(tone.get(), 0.5f);
    const auto half = Run(0.2f);
    // The volume changes while the one-shot sounds, and multiplies with its scale: 0.5 times 0.5
    // gives the 0.25 expected below.
    source->SetVolume(0.5f);
    const auto halfOfHalf = Run(0.2f);
    const Mixdown mix = StopAndRead();
    const double single = RmsOf(alone, mix);
    ASSERT_GT(single, 0.05);
    // Two equal tones give about 1.41 times the level of one when a quarter cycle apart and 2
    // times when in phase, so 1.2 leaves room for either.
    EXPECT_GT(RmsOf(together, mix), 1.2 * single);
    EXPECT_NEAR(RmsOf(half, mix), 0.5 * single, 0.03 * single);
    EXPECT_NEAR(RmsOf(halfOfHalf, mix), 0.25 * single, 0.03 * single);
}

TEST_F(Sources, MutingSilencesOneShotsThatAlreadySound) {
    source->PlayOneShot(tone.get(), 1.0f);
    const auto before = Run(0.2f);
    source->SetMute(true);
    // This stretch ends 0.4 seconds into a 0.75 second tone, so the silence is not the tone
    // running out.
    const auto muted = Run(0.2f);
    source->PlayOneShot(tone.get(), 1.0f);
    const auto mutedNew = Run(0.2f);
    const Mixdown mix = StopAndRead();
    EXPECT_GT(RmsOf(before, mix), 0.05);
    EXPECT_LT(RmsOf(muted, mix), 1e-4);
    EXPECT_LT(RmsOf(mutedNew, mix), 1e-4);
}

TEST_F(Sources, PitchRaisesTheToneAndShortensTheClip) {
    source->SetClip(tone.get());
    source->SetPitch(1.5f);
    source->Play();
    const auto span = Run(0.4f);
    // At pitch 1.5 the clip lasts 0.75 / 1.5 = 0.5 seconds, and 0.4 + 0.15 = 0.55 is just past
    // that. The tone likewise rises to 440 * 1.5 = 660 Hz.
    StepSeconds(0.15f);
    EXPECT_FALSE(source->isPlaying());
    const Mixdown mix = StopAndRead();
    EXPECT_NEAR(mix.Frequency(span.first + 0.05, span.second - 0.05), 660.0, 3.0);
}

TEST_F(Sources, PlaybackTimeIsReadAndSetAndWrapsForALoop) {
    source->SetClip(tone.get());
    source->SetLoop(true);
    source->Play();
    StepSeconds(1.0f);
    // One second into a looping 0.75 second clip is 0.25 seconds into its second round.
    EXPECT_NEAR(source->time(), 0.25f, 0.02f);
    source->SetTime(0.5f);
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    StepSeconds(0.5f);
    EXPECT_NEAR(source->time(), 0.25f, 0.02f);
    // A time beyond the end of a looping clip wraps like playback does: 2.0 less two rounds of
    // 0.75 is 0.5.
    source->SetTime(2.0f);
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);

    source->Stop();
    source->SetLoop(false);
    // A time set while stopped is where the next Play begins; 0.6 + 0.2 then runs past the end at
    // 0.75.
    source->SetTime(0.6f);
    source->Play();
    EXPECT_NEAR(source->time(), 0.6f, 0.02f);
    StepSeconds(0.2f);
    EXPECT_FALSE(source->isPlaying());
    // Without a loop there is no wrapping, and the time read back has to stay below the clip's
    // length.
    source->SetTime(5.0f);
    EXPECT_LT(source->time(), 0.75f);
}

TEST_F(Sources, ChangingTheClipStopsTheOldOneAndTheNextPlayUsesTheNew) {
    source->SetClip(tone.get());
    source->SetLoop(true);
    source->Play();
    StepSeconds(0.2f);
    source->SetClip(fifth.get());
    EXPECT_FALSE(source->isPlaying());
    // Swapping the clip does not carry playback over, so the new one needs its own Play.
    source->Play();
    const auto span = Run(0.4f);
    const Mixdown mix = StopAndRead();
    EXPECT_NEAR(mix.Frequency(span.first + 0.05, span.second - 0.05), 659.26, 3.0);
}

TEST_F(Sources, ADisabledSourceOrAMissingClipPlaysNothingAndSaysWhy) {
    LogCapture log;
    source->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no clip to play"));
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "without a clip"));
    source->SetClip(tone.get());
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot(tone.get());
    // One message from Play and one from PlayOneShot.
    EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2u);
    EXPECT_FALSE(source->isPlaying());
    const auto span = Run(0.3f);
    const Mixdown mix = StopAndRead();
    EXPECT_LT(RmsOf(span, mix), 1e-4);
}

TEST_F(Sources, DisablingOrDestroyingTheObjectStopsItsSound) {
    source->SetClip(tone.get());
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(fifth.get());
    StepSeconds(0.1f);
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // The one-shot would last 0.75 seconds and the loop for ever, so silence this early comes from
    // the deactivation.
    const auto inactive = Run(0.2f);
    source->gameObject().SetActive(true);
    source->Play();
    StepSeconds(0.1f);
    GameObject::Destroy(&source->gameObject());
    // Destruction waits for the end of the frame, so one frame passes before the silent span
    // begins.
    Step();
    const auto destroyed = Run(0.3f);
    const Mixdown mix = StopAndRead();
    EXPECT_LT(RmsOf(inactive, mix), 1e-4);
    EXPECT_LT(RmsOf(destroyed, mix), 1e-4);
}

TEST_F(Sources, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
    source->SetClip(tone.get());
    source->Play();
    StepSeconds(0.2f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    const auto paused = Run(0.3f);
    // The 0.3 seconds spent paused do not count: the time stays at 0.2, and 0.2 seconds after
    // resuming it reads 0.4.
    EXPECT_NEAR(source->time(), 0.2f, 0.02f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    const auto resumed = Run(0.2f);
    EXPECT_NEAR(source->time(), 0.4f, 0.02f);
    const Mixdown mix = StopAndRead();
    EXPECT_LT(RmsOf(paused, mix), 1e-4);
    EXPECT_GT(RmsOf(resumed, mix), 0.05);
}

/// Loudness of one channel over a span, edges left out.
double ChannelRms(const Mixdown& mix, std::pair<double, double> span, int channel) {
    const size_t a = mix.FrameAt(span.first + 0.02), b = mix.FrameAt(span.second - 0.02);
    double sum = 0;
    // Samples are interleaved in stereo, so frame 10 of channel 1 is sample 21.
    for (size_t i = a; i < b; ++i) sum += std::pow(mix.pcm.samples[i * 2 + static_cast<size_t>(channel)], 2.0);
    // Dividing by 32768 brings 16-bit samples to the range -1 to 1; an empty span counts as
    // silence instead of dividing by zero.
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) / 32768.0 : 0.0;
}

TEST_F(Sources, ASpatialSourceSoundsFromWhereItIsAsTheListenerHearsIt) {
    GameObject* ears = Create("Ears");
    ears->AddComponent<AudioListener>();
    source->SetClip(tone.get());
    source->SetLoop(true);
    source->SetSpatial(true);
    source->transform().SetPosition(Vec3(3.0f, 0.0f, 0.0f));
    source->Play();
    const auto right = Run(0.3f);
    // Turning the listener round puts the same source on its other side.
    ears->transform().SetEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
    const auto turned = Run(0.3f);
    // The source is still off to one side of the turned listener, so equal channels now come from
    // the spatial flag alone.
    source->SetSpatial(false);
    const auto flat = Run(0.3f);
    const Mixdown mix = StopAndRead();
    EXPECT_GT(ChannelRms(mix, right, 1), 2.0 * ChannelRms(mix, right, 0));
    EXPECT_GT(ChannelRms(mix, turned, 0), 2.0 * ChannelRms(mix, turned, 1));
    EXPECT_NEAR(ChannelRms(mix, flat, 0), ChannelRms(mix, flat, 1), 0.01);
}

}  // namespace
}  // namespace zk::testing
