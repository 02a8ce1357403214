#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "shell/AudioManager.h"
#include "shell/SFXOnSelect.h"
#include "tests/platform/audio/AudioTestSupport.h"

#include <gmock/gmock.h>

namespace zk::testing {
namespace {

// The tones lie much further apart than the few hertz the checks allow, so a measured frequency
// points to one clip.
constexpr float THEME_HZ = 220.0f;
constexpr float SHIELDED_THEME_HZ = 330.0f;
constexpr float EFFECT_HZ = 440.0f;

/// An AudioManager over clips the test knows: pure tones, so the recording tells what played.
class AudioManagerTest : public AudioEngineTest {
protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        // A fixed seed makes the random choice among clips the same in each run.
        Random::Seed(7);
        // The clip files must exist before the manager is created below, since it loads its tables
        // at that moment. Types given no file here, such as Enterprise and Dash, serve as the
        // cases without a clip.
        WriteClipFile(clipRoot, "Audio/SFX/UI/Button.wav", Tone(EFFECT_HZ, 0.3f));
        WriteClipFile(clipRoot, "Audio/SFX/Collect/Coin.wav", Tone(EFFECT_HZ, 0.25f));
        WriteClipFile(clipRoot, "Audio/SFX/Collision/Low.wav", Tone(300.0f, 0.15f));
        WriteClipFile(clipRoot, "Audio/SFX/Collision/High.wav", Tone(600.0f, 0.15f));
        WriteClipFile(clipRoot, "Audio/BGM/Zapkin Theme.wav", Tone(THEME_HZ, 2.0f));
        WriteClipFile(clipRoot, "Audio/Shield BGM/Shielded Zapkin Theme.wav", Tone(SHIELDED_THEME_HZ, 2.0f));
        WriteClipFile(clipRoot, "Audio/BGM/Factory.wav", Tone(275.0f, 2.0f));
        manager = Create("AudioManager")->AddComponent<AudioManager>();
        ASSERT_EQ(AudioManager::instance, manager);
    }
    /// Steps `seconds` and returns that stretch of the recording, edges left out.
    std::pair<double, double> Run(float seconds) {
        // Positions are seconds of mixed audio, the scale on which the recording is later read.
        // Trimming 0.02 s at both ends turns Run(0.15f) into a span of about 0.11 s, clear of
        // starts and stops.
        const double from = mixedSeconds();
        StepSeconds(seconds);
        return {from + 0.02, mixedSeconds() - 0.02};
    }

    // Belongs to the game object made in SetUp; tests must not delete it.
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, LoadsEveryClipOfBothTablesAtCreation) {
    // Each effect type has an entry, even one without clips, whose list is empty.
    EXPECT_EQ(manager->SFXAudioClipDictionary.size(), static_cast<size_t>(SFX_TYPE_COUNT));
    EXPECT_EQ(manager->SFXAudioClipDictionary[SFXType::Collision].size(), 2u);
    EXPECT_EQ(manager->SFXAudioClipDictionary[SFXType::UI_Button].size(), 1u);
    EXPECT_TRUE(manager->SFXAudioClipDictionary[SFXType::Game_Voice].empty());
    EXPECT_NE(manager->ClipOf(BGMType::Main_Theme), nullptr);
    EXPECT_EQ(manager->ClipOf(BGMType::Enterprise), nullptr);
    // One source per coin note lets successive notes ring at the same time.
    EXPECT_EQ(manager->collectSFXAudioSources.size(), manager->coinNotes.size());
    // The main and cross sources hold looping tracks; the intro and effect sources play through
    // once.
    EXPECT_TRUE(manager->BGMAudioSource->loop());
    EXPECT_TRUE(manager->BGMAudioSourceCross->loop());
    EXPECT_FALSE(manager->BGMAudioSourceIntro->loop());
    EXPECT_FALSE(manager->SFXAudioSource->loop());
    // An unchanged cache count shows that playing uses the clips loaded at creation and brings in
    // no new ones.
    const size_t cached = AudioClip::cachedCount();
    manager->PlayAudioClip(SFXType::Collision, 1.0f);
    manager->PlayAudioClip(BGMType::Factory, 1.0f, AudioManager::MAIN_SOURCE, 0.0f);
    EXPECT_EQ(AudioClip::cachedCount(), cached);
}

TEST_F(AudioManagerTest, CoinPickupsClimbTheMelodyAndWrapToTheRoot) {
    // The factors are 2^(n/12) for 0, 7, 4 and 2 semitones, then the row starts over. On the 440
    // Hz tone they give about 440, 659, 554 and 494 Hz.
    const std::vector<double> pitches = {1.0, 1.498307, 1.259921, 1.122462, 1.0, 1.498307};
    std::vector<std::pair<double, double>> spans;
    for (size_t i = 0; i < pitches.size(); ++i) {
        manager->PlayAudioClip(SFXType::Collect, 1.0f);
        EXPECT_TRUE(manager->collectSFXAudioSources[i % 4]->isPlaying()) << "pickup " << i;
        EXPECT_FALSE(manager->SFXAudioSource->isPlaying());
        // Holds the note for the next pickup: after the fourth, (3 + 1) % 4 brings it back to 0.
        EXPECT_EQ(manager->currentCoinNote, static_cast<int>((i + 1) % 4));
        const auto span = Run(0.15f);
        spans.push_back(span);
        // The coin tone lasts at most 0.25 s, so these 0.35 s in all let it end before the next
        // pickup and keep each span to a single note.
        StepSeconds(0.2f);
    }
    const Mixdown mix = StopAndRead();
    for (size_t i = 0; i < pitches.size(); ++i)
        EXPECT_NEAR(mix.Frequency(spans[i].first, spans[i].second), EFFECT_HZ * pitches[i], 4.0) << "pickup " << i;
}

TEST_F(AudioManagerTest, RapidPickupsOverlapWithoutCuttingEachOtherOff) {
    manager->PlayAudioClip(SFXType::Collect, 1.0f);
    StepSeconds(0.05f);
    manager->PlayAudioClip(SFXType::Collect, 1.0f);
    manager->PlayAudioClip(SFXType::Collect, 1.0f);
    // The first note is only 0.05 s old when the other two start, and must still be sounding on
    // its own source.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(manager->collectSFXAudioSources[static_cast<size_t>(i)]->isPlaying()) << i;
}

TEST_F(AudioManagerTest, EffectVolumeScalesEffectsTwiceAndCoinNotesOnce) {
    struct Case {
        float sfxVolume;
        float volume;
        SFXType sfx;
        double expected;
    };
    const std::vector<Case> cases = {
        {1.0f, 1.0f, SFXType::UI_Button, 1.0}, {0.5f, 1.0f, SFXType::UI_Button, 0.25}, {0.5f, 1.0f, SFXType::Collect, 0.5},
        {1.0f, 0.5f, SFXType::UI_Button, 0.5}, {0.5f, 0.5f, SFXType::Collect, 0.25},   {0.0f, 1.0f, SFXType::UI_Button, 0.0},
    };
    std::vector<std::pair<double, double>> spans;
    for (const auto& c : cases) {
        manager->SetSFXVolume(c.sfxVolume);
        // Always the root note, so every coin sounds at the same pitch as the reference.
        manager->currentCoinNote = 0;
        manager->PlayAudioClip(c.sfx, c.volume);
        spans.push_back(Run(0.2f));
        StepSeconds(0.2f);
    }
    const Mixdown mix = StopAndRead();
    const double full = mix.Rms(spans[0].first, spans[0].second);
    ASSERT_GT(full, 0.05);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(mix.Rms(spans[i].first, spans[i].second), full * cases[i].expected, 0.03 * full)
            << "case " << i << ": sfxVolume " << cases[i].sfxVolume << ", volume " << cases[i].volume;
}

TEST_F(AudioManagerTest, EffectsPickAmongTheirClipsAtRandom) {
    int low = 0, high = 0;
    std::vector<std::pair<double, double>> spans;
    for (int i = 0; i < 16; ++i) {
        manager->PlayAudioClip(SFXType::Collision, 1.0f);
        spans.push_back(Run(0.1f));
        // Each collision tone lasts 0.15 s and is over before the next pick at 0.2 s, so no span
        // holds two tones.
        StepSeconds(0.1f);
    }
    const Mixdown mix = StopAndRead();
    for (const auto& span : spans) {
        const double hz = mix.Frequency(span.first, span.second);
        if (std::abs(hz - 300.0) < 6.0) ++low;
        if (std::abs(hz - 600.0) < 6.0) ++high;
    }
    // A total of 16 means each span held one recognizable tone; the checks after it ask that both
    // clips were chosen.
    EXPECT_EQ(low + high, 16);
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
}

TEST_F(AudioManagerTest, TypesWithoutClipsPlayNothing) {
    // The first four are real types with no clip file, while 99 lies outside the enumeration's
    // table and must be ignored as well.
    for (SFXType sfx : {SFXType::Game_Voice, SFXType::Dash, SFXType::pb_badPrize, SFXType::Lose, static_cast<SFXType>(99)})
        manager->PlayAudioClip(sfx, 1.0f);
    EXPECT_FALSE(manager->SFXAudioSource->isPlaying());
    const auto span = Run(0.3f);
    const Mixdown mix = StopAndRead();
    EXPECT_LT(mix.Rms(span.first, span.second), 1e-4);
}

TEST_F(AudioManagerTest, ATrackThatPlaysAlreadyIsNotRestartedAndItsShieldedVersionTakesOverInTime) {
    manager->PlayAudioClip(BGMType::Main_Theme, 1.0f, AudioManager::MAIN_SOURCE, 0.0f);
    const auto plain = Run(0.5f);
    // Asks for the running track again with start time 0. The position must stay near 0.5 s, so
    // the start time does not count when the clip is already playing.
    manager->PlayAudioClip(BGMType::Main_Theme, 1.0f, AudioManager::MAIN_SOURCE, 0.0f);
    EXPECT_NEAR(manager->BGMAudioSource->time(), 0.5f, 0.03f);
    StepSeconds(0.25f);
    const float at = manager->BGMAudioSource->time();
    // Handing over the current position, about 0.75 s, makes the shielded track go on from the
    // same point in the music. Half a second later it stands near 1.25 s, still inside the 2 s
    // clip, so looping does not disturb the check.
    manager->PlayAudioClip(BGMType::Shielded_Main_Theme, 1.0f, AudioManager::MAIN_SOURCE, at);
    EXPECT_EQ(manager->BGMAudioSource->clip(), manager->ClipOf(BGMType::Shielded_Main_Theme));
    EXPECT_NEAR(manager->BGMAudioSource->time(), at, 0.01f);
    const auto shielded = Run(0.5f);
    EXPECT_NEAR(manager->BGMAudioSource->time(), at + 0.5f, 0.03f);
    const Mixdown mix = StopAndRead();
    EXPECT_NEAR(mix.Frequency(plain.first, plain.second), THEME_HZ, 2.0);
    EXPECT_NEAR(mix.Frequency(shielded.first, shielded.second), SHIELDED_THEME_HZ, 2.0);
}

TEST_F(AudioManagerTest, MusicGoesOnTheChosenSourceAtTheMusicVolume) {
    manager->SetBGMVolume(0.8f);
    EXPECT_FLOAT_EQ(manager->BGMAudioSource->volume(), 0.8f);
    struct Case {
        int audioSource;
        float volume;
        AudioSource* expected;
    };
    const std::vector<Case> cases = {{AudioManager::CROSS_SOURCE, 0.5f, manager->BGMAudioSourceCross},
                                     {AudioManager::INTRO_SOURCE, 1.0f, manager->BGMAudioSourceIntro},
                                     {AudioManager::MAIN_SOURCE, 0.25f, manager->BGMAudioSource}};
    for (const auto& c : cases) {
        manager->PlayAudioClip(BGMType::Factory, c.volume, c.audioSource, 0.5f);
        EXPECT_TRUE(c.expected->isPlaying()) << c.audioSource;
        // The music volume and the call's volume multiply: 0.8 * 0.5 gives 0.4 on the cross
        // source, 0.8 on the intro source and 0.2 on the main one.
        EXPECT_FLOAT_EQ(c.expected->volume(), 0.8f * c.volume) << c.audioSource;
        EXPECT_NEAR(c.expected->time(), 0.5f, 0.01f) << c.audioSource;
    }
    // Everything is stopped first so that a source started by one of the invalid numbers below
    // would show up.
    manager->ResetAllMusic();
    for (int other : {0, 4, -1}) manager->PlayAudioClip(BGMType::Factory, 1.0f, other, 0.0f);
    for (const auto& c : cases) EXPECT_FALSE(c.expected->isPlaying());
}

TEST_F(AudioManagerTest, ClipsHandedInPlayAsEffectsOrGoOnTheMainMusicSource) {
    AudioClip* theme = manager->ClipOf(BGMType::Main_Theme);
    AudioClip* factory = manager->ClipOf(BGMType::Factory);
    // With false the clip goes to the main music source; with true it plays as an effect.
    manager->PlayAudioClip(theme, false);
    EXPECT_EQ(manager->BGMAudioSource->clip(), theme);
    EXPECT_TRUE(manager->BGMAudioSource->isPlaying());
    StepSeconds(0.5f);
    // The same clip again keeps its position, whereas a different one, as with factory below,
    // starts from the beginning.
    manager->PlayAudioClip(theme, false);
    EXPECT_NEAR(manager->BGMAudioSource->time(), 0.5f, 0.03f);
    manager->PlayAudioClip(factory, false);
    EXPECT_EQ(manager->BGMAudioSource->clip(), factory);
    EXPECT_NEAR(manager->BGMAudioSource->time(), 0.0f, 0.03f);
    manager->ResetAllMusic();

    manager->PlayAudioClip(theme, true);
    // The main source still holds factory from before the reset, so playing theme as an effect has
    // not touched the music.
    EXPECT_EQ(manager->BGMAudioSource->clip(), factory);
    EXPECT_TRUE(manager->SFXAudioSource->isPlaying());
    const auto full = Run(0.3f);
    // The theme lasts 2 s and would otherwise sound on into the next span and add to its loudness.
    manager->SFXAudioSource->Stop();
    manager->SetSFXVolume(0.5f);
    manager->PlayAudioClip(theme, true);
    const auto quarter = Run(0.3f);
    manager->SFXAudioSource->Stop();
    // Given a list, the manager plays from it as an effect. An empty list or a null clip, tried
    // below after a stop, must start nothing.
    manager->PlayAudioClip(manager->SFXAudioClipDictionary[SFXType::Collision]);
    EXPECT_TRUE(manager->SFXAudioSource->isPlaying());
    manager->SFXAudioSource->Stop();
    manager->PlayAudioClip(std::vector<AudioClip*>{});
    manager->PlayAudioClip(nullptr, true);
    EXPECT_FALSE(manager->SFXAudioSource->isPlaying());
    const Mixdown mix = StopAndRead();
    EXPECT_NEAR(mix.Frequency(full.first, full.second), THEME_HZ, 2.0);
    // The effect source at 0.5 and the one-shot's scale at 0.5.
    const double reference = mix.Rms(full.first, full.second);
    ASSERT_GT(reference, 0.05);
    EXPECT_NEAR(mix.Rms(quarter.first, quarter.second), 0.25 * reference, 0.03 * reference);
}

TEST_F(AudioManagerTest, ATrackWithoutAClipLeavesTheSourceEmptyAndSilent) {
    manager->PlayAudioClip(BGMType::Factory, 1.0f, AudioManager::MAIN_SOURCE, 0.0f);
    StepSeconds(0.2f);
    manager->PlayAudioClip(BGMType::Enterprise, 1.0f, AudioManager::MAIN_SOURCE, 0.0f);
    // The old clip is removed, not left playing, when the new track has none.
    EXPECT_EQ(manager->BGMAudioSource->clip(), nullptr);
    EXPECT_FALSE(manager->BGMAudioSource->isPlaying());
    const auto span = Run(0.3f);
    const Mixdown mix = StopAndRead();
    EXPECT_LT(mix.Rms(span.first, span.second), 1e-4);
}

TEST_F(AudioManagerTest, MutingForAnAdSilencesMusicAndKeepsTheVolumes) {
    manager->SetBGMVolume(0.6f);
    manager->PlayAudioClip(BGMType::Main_Theme, 1.0f, AudioManager::MAIN_SOURCE, 0.0f);
    // Runs a second track so that muting is tested on more than one music source at once.
    manager->PlayAudioClip(BGMType::Factory, 1.0f, AudioManager::CROSS_SOURCE, 0.0f);
    const auto before = Run(0.3f);
    manager->ToggleMuteBGMAudio(true);
    manager->ToggleMuteSFXAudio(true);
    EXPECT_TRUE(manager->isBGMAudioMuted());
    EXPECT_TRUE(manager->isSFXAudioMuted());
    EXPECT_TRUE(manager->BGMAudioSourceIntro->mute());
    // An effect requested while muted must stay out of the recording. Its tone lasts 0.3 s, as
    // long as the muted stretch, so it has run out when sound returns and the later span holds the
    // music alone.
    manager->PlayAudioClip(SFXType::UI_Button, 1.0f);
    const auto muted = Run(0.3f);
    manager->ToggleMuteBGMAudio(false);
    manager->ToggleMuteSFXAudio(false);
    EXPECT_FALSE(manager->isBGMAudioMuted());
    // Muting leaves the volumes as they were, so nothing has to be set again after unmuting.
    EXPECT_FLOAT_EQ(manager->BGMVolume(), 0.6f);
    EXPECT_FLOAT_EQ(manager->BGMAudioSource->volume(), 0.6f);
    const auto after = Run(0.3f);
    const Mixdown mix = StopAndRead();
    EXPECT_LT(mix.Rms(muted.first, muted.second), 1e-4);
    EXPECT_NEAR(mix.Rms(after.first, after.second), mix.Rms(before.first, before.second), 0.01);
}

TEST_F(AudioManagerTest, ResetAllMusicStopsEverySourceAndRestoresTheVolumes) {
    manager->SetBGMVolume(0.7f);
    // Sets each music source to 0.7 * 0.3 = 0.21, so the volumes checked after the reset cannot be
    // leftovers.
    for (int source : {1, 2, 3}) manager->PlayAudioClip(BGMType::Factory, 0.3f, source, 0.0f);
    manager->ResetAllMusic();
    for (int source : {1, 2, 3}) EXPECT_FALSE(manager->MusicSource(source)->isPlaying()) << source;
    // The reset puts the main source back to the music volume and the cross source to 0, the
    // levels at which a cross fade ends.
    EXPECT_FLOAT_EQ(manager->BGMAudioSource->volume(), 0.7f);
    EXPECT_FLOAT_EQ(manager->BGMAudioSourceCross->volume(), 0.0f);
}

TEST_F(AudioManagerTest, CrossFadeMovesVolumeFromTheCrossSourceToTheMainSource) {
    struct Case {
        float bgmVolume;
        float mainStart;
        float crossStart;
    };
    // The last two start the cross source low or empty: the main track still reaches full volume.
    for (const Case c : {Case{1.0f, 0.0f, 1.0f}, Case{0.6f, 0.2f, 0.8f}, Case{1.0f, 0.0f, 0.3f}, Case{1.0f, 0.0f, 0.0f}}) {
        // SetBGMVolume also changes the main source's volume, so the starting levels must be set
        // after it.
        manager->SetBGMVolume(c.bgmVolume);
        manager->BGMAudioSource->SetVolume(c.mainStart);
        manager->BGMAudioSourceCross->SetVolume(c.crossStart);
        // The fade starts from whatever volumes the two sources have at this moment.
        manager->CrossFade(BGMType::Main_Theme);
        // Waits just past one fade step, which moves each source by 0.1. In the second case the
        // main source goes from 0.2 to 0.3 and the cross source from 0.8 to 0.7. The checks cap
        // the one at the music volume and stop the other at 0.
        StepSeconds(manager->fadeSpeed + 0.01f);
        EXPECT_NEAR(manager->BGMAudioSource->volume(), std::min(c.bgmVolume, c.mainStart + 0.1f), 1e-4f);
        EXPECT_NEAR(manager->BGMAudioSourceCross->volume(), std::max(0.0f, c.crossStart - 0.1f), 1e-4f);
        // Leaves time for the fade to finish, which also matters for the next case, as it uses the
        // same manager.
        StepSeconds(1.2f);
        EXPECT_NEAR(manager->BGMAudioSource->volume(), c.bgmVolume, 1e-4f) << c.mainStart << " " << c.crossStart;
        EXPECT_NEAR(manager->BGMAudioSourceCross->volume(), 0.0f, 1e-4f);
    }
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItselfAndTheFirstOutlivesTheScene) {
    auto* second = Create("AudioManager (2)")->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::instance, manager);
    // The extra manager gives way during this step, so its pointer must not be used afterwards.
    Step();
    EXPECT_EQ(AudioManager::instance, manager);
    (void)second;
    // Being in the persistent scene is what keeps the first manager alive when other scenes are
    // unloaded.
    EXPECT_EQ(manager->gameObject().scene(), &engine().scenes().persistentScene());
}

TEST_F(AudioManagerTest, SFXOnSelectPlaysItsEffectAtThreeQuartersWhenItsButtonIsTapped) {
    GameObject* object = Create("Button");
    auto* tap = object->AddComponent<Button>();
    auto* button = object->AddComponent<SFXOnSelect>();
    Step();
    EXPECT_EQ(button->sfx, SFXType::UI_Button);
    manager->PlayAudioClip(SFXType::UI_Button, 1.0f);
    const auto reference = Run(0.2f);
    // Lets the rest of the 0.3 s tone run out, so the click is not measured on top of the
    // reference.
    StepSeconds(0.2f);
    // Goes through the button, which shows that the sound is attached to its click event; further
    // down OnSelect is called directly.
    tap->Press();
    EXPECT_TRUE(manager->SFXAudioSource->isPlaying());
    const auto click = Run(0.2f);
    StepSeconds(0.2f);
    // Dash has no clip here, so selecting must stay silent. This shows that the effect is looked
    // up at each selection and not fixed at the start.
    button->sfx = SFXType::Dash;
    button->OnSelect();
    const auto silent = Run(0.2f);
    const Mixdown mix = StopAndRead();
    const double full = mix.Rms(reference.first, reference.second);
    EXPECT_NEAR(mix.Rms(click.first, click.second), 0.75 * full, 0.03 * full);
    EXPECT_LT(mix.Rms(silent.first, silent.second), 1e-4);
}

TEST_F(AudioManagerTest, SFXOnSelectLetsGoOfItsButton) {
    GameObject* object = Create("Button");
    auto* tap = object->AddComponent<Button>();
    auto* sound = object->AddComponent<SFXOnSelect>();
    Step();
    EXPECT_EQ(tap->OnClick.listenerCount(), 1u);
    GameObject::Destroy(sound);
    Step();
    EXPECT_EQ(tap->OnClick.listenerCount(), 0u);
    tap->Press();
    EXPECT_FALSE(manager->SFXAudioSource->isPlaying());

    // A sound whose button went first does not reach for it.
    GameObject* other = Create("Other");
    auto* gone = other->AddComponent<Button>();
    other->AddComponent<SFXOnSelect>();
    Step();
    GameObject::Destroy(gone);
    Step();
    GameObject::Destroy(other);
    Step();
}

}  // namespace
}  // namespace zk::testing
