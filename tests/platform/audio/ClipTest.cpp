/*
 * Checks how clips are found on disk, cached, ordered and refused, using tones written into a
 * temporary clip root. Load takes a resource path without extension and returns one clip; LoadAll
 * takes the same kind of path and gathers the matching file and the folder of that name. Both
 * share a cache that outlives an engine, so the fixture empties it after each test, and the one
 * test without the fixture does so itself.
 */
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "tests/platform/audio/AudioTestSupport.h"
#include "tests/platform/audio/OggEncode.h"

#include <gmock/gmock.h>

namespace zk::testing {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Names(const std::vector<AudioClip*>& clips) {
    std::vector<std::string> names;
    for (const AudioClip* clip : clips) names.push_back(clip->name());
    return names;
}

class Clips : public AudioEngineTest {};

TEST_F(Clips, LoadReadsAResourcePathOnceAndKeepsIt) {
    WriteClipFile(clipRoot, "Audio/BGM/Theme.wav", Tone(440, 0.5f, 0.3f, 2, 44100));
    AudioClip* first = AudioClip::Load("Audio/BGM/Theme");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Theme");
    EXPECT_EQ(first->channels(), 2);
    EXPECT_EQ(first->frequency(), 44100);
    EXPECT_NEAR(first->length(), 0.5f, 1e-3f);
    // Counted after the first load, so that loading the same path again, singly or through
    // LoadAll, must return the same pointer and add nothing.
    const size_t cached = AudioClip::cachedCount();
    EXPECT_EQ(AudioClip::Load("Audio/BGM/Theme"), first);
    EXPECT_EQ(AudioClip::LoadAll("Audio/BGM/Theme"), std::vector<AudioClip*>{first});
    EXPECT_EQ(AudioClip::cachedCount(), cached);
}

TEST_F(Clips, LoadAllFindsTheFileAndEveryClipInTheFolderInNameOrder) {
    // The set covers the file itself, a folder of the same name and a folder nested inside it. The
    // text file holds valid WAV bytes, so only its extension keeps it out, and HitOther merely
    // shares the prefix. Hit 2 is written before Hit 1, so creation order cannot pass for name
    // order.
    WriteClipFile(clipRoot, "Audio/SFX/Hit.wav", Tone(300, 0.1f));
    WriteClipFile(clipRoot, "Audio/SFX/Hit/Hit 2.wav", Tone(310, 0.1f));
    WriteClipFile(clipRoot, "Audio/SFX/Hit/Hit 1.wav", Tone(320, 0.1f));
    WriteClipFile(clipRoot, "Audio/SFX/Hit/Soft/Hit 3.wav", Tone(330, 0.1f));
    WriteClipFile(clipRoot, "Audio/SFX/Hit/readme.txt", Tone(330, 0.1f));
    WriteClipFile(clipRoot, "Audio/SFX/HitOther.wav", Tone(330, 0.1f));
    EXPECT_THAT(Names(AudioClip::LoadAll("Audio/SFX/Hit")), ElementsAre("Hit", "Hit 1", "Hit 2", "Hit 3"));
}

TEST_F(Clips, GeneratedClipsComeFirstAndAuthoredOnesAddWhatIsMissing) {
    const std::string authored = dataDir() + "/authored";
    // SetUp points both roots at clipRoot; this splits them, leaving clipRoot as the generated
    // one.
    Application::SetAssetsPath(authored);
    WriteClipFile(clipRoot, "Audio/SFX/Beep/Beep 1.wav", Tone(400, 0.2f));
    WriteClipFile(authored, "Audio/SFX/Beep/Beep 1.wav", Tone(400, 0.4f));
    WriteClipFile(authored, "Audio/SFX/Beep/Beep 2.wav", Tone(400, 0.4f));
    const auto clips = AudioClip::LoadAll("Audio/SFX/Beep");
    ASSERT_THAT(Names(clips), ElementsAre("Beep 1", "Beep 2"));
    // Beep 1 exists in both roots with different lengths, so 0.2 seconds rather than 0.4 proves
    // that the generated file won.
    EXPECT_NEAR(clips[0]->length(), 0.2f, 1e-3f);

    WriteClipFile(authored, "Audio/BGM/Only Authored.wav", Tone(400, 0.3f));
    ASSERT_NE(AudioClip::Load("Audio/BGM/Only Authored"), nullptr);
}

TEST_F(Clips, OggAndWavClipsLoadSideBySide) {
    const std::string ogg = JoinPath(clipRoot, "Audio/SFX/Mixed/Ogg.ogg");
    std::filesystem::create_directories(std::filesystem::path(ogg).parent_path());
    // Written directly because WriteClipFile encodes WAV only. The 12000 frames at 48000 a second
    // last a quarter of a second.
    ASSERT_TRUE(WriteFileAtomic(ogg, EncodeOggTone(440.0f, 12000, 48000, 1)));
    WriteClipFile(clipRoot, "Audio/SFX/Mixed/Wav.wav", Tone(440, 0.1f));
    const auto clips = AudioClip::LoadAll("Audio/SFX/Mixed");
    ASSERT_THAT(Names(clips), ElementsAre("Ogg", "Wav"));
    EXPECT_EQ(clips[0]->samples(), 12000u);
    EXPECT_EQ(AudioClip::Load("Audio/SFX/Mixed/Ogg"), clips[0]);
}

TEST_F(Clips, MissingOrDamagedClipsAreLoggedAndLeftOut) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Audio/BGM/Nothing Here"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No audio clip at \"Audio/BGM/Nothing Here\""));
    EXPECT_TRUE(AudioClip::LoadAll("Audio/SFX/Nothing").empty());

    WriteClipFile(clipRoot, "Audio/SFX/Mixed/Good.wav", Tone(500, 0.1f));
    const std::string broken = JoinPath(clipRoot, "Audio/SFX/Mixed/Broken.wav");
    ASSERT_TRUE(WriteFileAtomic(broken, "RIFF\x04\0\0\0WAVE"));
    // Drops the messages logged so far, so the error checked below comes from loading the folder.
    log.Clear();
    EXPECT_THAT(Names(AudioClip::LoadAll("Audio/SFX/Mixed")), ElementsAre("Good"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.wav"));
    EXPECT_EQ(AudioClip::Load("Audio/SFX/Mixed/Broken"), nullptr);
}

TEST_F(Clips, MadeClipsNeedALayoutOpenALCanPlay) {
    EXPECT_NE(AudioClip::Create("tone", Tone(440, 0.1f)), nullptr);
    LogCapture log;
    // Sixty samples make ten whole frames of six channels, so the channel count alone is at fault.
    // The next clip has a valid channel count but no sample rate, and both are refused with the
    // same message.
    EXPECT_EQ(AudioClip::Create("surround", PcmData{6, 48000, std::vector<int16_t>(60)}), nullptr);
    EXPECT_EQ(AudioClip::Create("no rate", PcmData{1, 0, std::vector<int16_t>(10)}), nullptr);
    EXPECT_EQ(log.Count("needs one or two channels"), 2u);
}

TEST(ClipsAcrossDevices, ACachedClipSoundsOnTheNextDeviceToo) {
    TempDir temp;
    Application::SetGeneratedAssetsPath(temp.path());
    Application::SetAssetsPath(temp.path());
    WriteClipFile(temp.path(), "Audio/SFX/Ping.wav", Tone(440.0f, 0.5f));
    // Kept outside the loop so that the second run can compare its clip with the one loaded under
    // the first engine.
    AudioClip* clip = nullptr;
    for (int run = 0; run < 2; ++run) {
        Engine engine(EngineConfig{.headless = true});
        AudioSystem::Install(engine, {.headless = true, .captureWavPath = {}});
        AudioClip* loaded = AudioClip::Load("Audio/SFX/Ping");
        ASSERT_NE(loaded, nullptr);
        if (clip) {
            EXPECT_EQ(loaded, clip) << "loaded once for the whole app run";
        }
        clip = loaded;
        auto* source = engine.scenes().targetScene().CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->Play();
        // Six steps of a sixtieth are 0.1 seconds, well inside the half-second clip, so the source
        // must still be playing at that time.
        for (int i = 0; i < 6; ++i) engine.Step(1.0f / 60.0f);
        EXPECT_TRUE(source->isPlaying()) << "run " << run;
        EXPECT_NEAR(source->time(), 0.1f, 0.01f) << "run " << run;
        engine.Shutdown();
    }
    AudioClip::UnloadAll();
}

}  // namespace
}  // namespace zk::testing
