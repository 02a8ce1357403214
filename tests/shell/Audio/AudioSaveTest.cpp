/*
 * Checks that the audio manager takes its volumes from the save, and that the static coin-sound
 * and music-mute events reach it for as long as it exists. The fixture writes two clips and makes
 * the save manager, but leaves the audio manager to each test, so a test can change the saved
 * volumes before the manager reads them.
 */
#include "economy/CurrencyManager.h"
#include "economy/SaveManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "services/AdsManager.h"
#include "shell/AudioManager.h"
#include "tests/platform/audio/AudioTestSupport.h"

#include <limits>

namespace zk::testing {
namespace {

/// The manager together with the save it reads its volumes from.
class AudioWithSave : public AudioEngineTest {
protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        WriteClipFile(clipRoot, "Audio/SFX/Collect/Coin.wav", Tone(440.0f, 0.25f));
        WriteClipFile(clipRoot, "Audio/BGM/Zapkin Theme.wav", Tone(220.0f, 2.0f));
        save = Create("SaveManager")->AddComponent<SaveManager>();
        // The tests use saveData without checking it. A fatal failure here keeps the test body
        // from running at all.
        ASSERT_NE(save->saveData, nullptr);
    }
    AudioManager* CreateManager() { return Create("AudioManager")->AddComponent<AudioManager>(); }

    SaveManager* save = nullptr;
};

TEST_F(AudioWithSave, VolumesComeFromTheSaveAndDamagedOnesFallBackToFull) {
    struct Case {
        float sfxSetting;
        float bgmSetting;
        float sfx;
        float bgm;
        size_t warnings;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both ends of the range count as valid, so 0 and 1 come back unchanged. In the third case
    // both settings are damaged, giving two full volumes and two warnings. In the last, 4 becomes
    // 1 with one warning while 0.25 is kept, so each setting is judged on its own.
    for (const Case& c : {Case{0.3f, 0.6f, 0.3f, 0.6f, 0}, Case{0.0f, 1.0f, 0.0f, 1.0f, 0}, Case{nan, -0.5f, 1.0f, 1.0f, 2},
                          Case{4.0f, 0.25f, 1.0f, 0.25f, 1}}) {
        save->saveData->sfxSetting = c.sfxSetting;
        save->saveData->bgmSetting = c.bgmSetting;
        LogCapture log;
        AudioManager* manager = CreateManager();
        EXPECT_FLOAT_EQ(manager->SFXVolume(), c.sfx) << c.sfxSetting;
        EXPECT_FLOAT_EQ(manager->SFXAudioSource->volume(), c.sfx) << c.sfxSetting;
        EXPECT_FLOAT_EQ(manager->BGMVolume(), c.bgm) << c.bgmSetting;
        EXPECT_FLOAT_EQ(manager->BGMAudioSource->volume(), c.bgm) << c.bgmSetting;
        EXPECT_EQ(log.Count("is not a volume from 0 to 1"), c.warnings);
        // The next case needs a manager that reads the new settings, so the old one must be gone
        // first. The instance is checked after a frame has run.
        GameObject::Destroy(&manager->gameObject());
        Step();
        ASSERT_EQ(AudioManager::instance, nullptr);
    }
}

TEST_F(AudioWithSave, MutingForAnAdLeavesTheSaveAlone) {
    save->saveData->bgmSetting = 0.4f;
    AudioManager* manager = CreateManager();
    manager->PlayAudioClip(BGMType::Main_Theme, 1.0f, AudioManager::MAIN_SOURCE, 0.0f);
    manager->ToggleMuteBGMAudio(true);
    StepSeconds(0.2f);
    manager->ToggleMuteBGMAudio(false);
    EXPECT_FLOAT_EQ(save->saveData->bgmSetting, 0.4f);
    EXPECT_FLOAT_EQ(manager->BGMVolume(), 0.4f);
}

TEST_F(AudioWithSave, TheWalletsCoinSoundAndTheAdsMuteReachTheManagerUntilItGoes) {
    AudioManager* manager = CreateManager();
    CurrencyManager::OnCollectSoundRequested.Invoke();
    EXPECT_TRUE(manager->collectSFXAudioSources[0]->isPlaying());
    EXPECT_EQ(manager->currentCoinNote, 1);
    AdsManager::OnMusicMuteRequested.Invoke(true);
    EXPECT_TRUE(manager->isBGMAudioMuted());
    EXPECT_TRUE(manager->BGMAudioSourceCross->mute());
    AdsManager::OnMusicMuteRequested.Invoke(false);
    EXPECT_FALSE(manager->isBGMAudioMuted());
    GameObject::Destroy(&manager->gameObject());
    Step();
    // The events are static and outlive the manager, so it has to take its listeners off when it
    // is destroyed. The two calls below pass simply by reaching nothing.
    EXPECT_EQ(CurrencyManager::OnCollectSoundRequested.listenerCount(), 0u);
    EXPECT_EQ(AdsManager::OnMusicMuteRequested.listenerCount(), 0u);
    CurrencyManager::OnCollectSoundRequested.Invoke();
    AdsManager::OnMusicMuteRequested.Invoke(true);
}

}  // namespace
}  // namespace zk::testing
