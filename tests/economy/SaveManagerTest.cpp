/*
 * Checks how the save manager loads, corrects, writes and replaces the player's save in a real
 * data folder. Creating the manager loads the file at once, or makes a default save where there is
 * none. Save leaves the write to a background thread, so a test that looks at the disk flushes
 * first, as FileContents does. A file that does not load is kept aside under a free name before a
 * new one is written; when that is impossible, the run goes on in memory without saving. The last
 * test kills a writing process repeatedly and checks that the file still loads.
 */
#include "economy/CurrencyManager.h"
#include "economy/Globals.h"
#include "economy/LevelManager.h"
#include "economy/SaveFile.h"
#include "economy/SaveJson.h"
#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/BackgroundFileWriter.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "tests/economy/SaveSamples.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <random>

namespace zk {
namespace {

constexpr const char* LOAD_FAILED = "Failed to load correctly, deleting data and reloading";

class SaveManagerTest : public testing::EngineTest {
protected:
    // The load happens inside AddComponent: saveData is already there when this returns, with no
    // frame stepped.
    SaveManager* CreateManager() { return Create("SaveManager")->AddComponent<SaveManager>(); }
    std::string SavePath() const { return GLOBALS::PATH_SAVE_DATA(); }
    // Reads the save back from the disk. The flush comes first because a write may still be with
    // the writer thread, and the file would then show the state before it. A missing file counts
    // as empty bytes, which the reader refuses, so the result is null with a failure reported.
    std::unique_ptr<SaveData> FileContents() {
        if (SaveManager::instance) SaveManager::instance->Flush();
        std::string error;
        auto data = ReadSaveData(ReadFile(SavePath()).value_or(""), error);
        EXPECT_TRUE(data) << error;
        return data;
    }
};

TEST_F(SaveManagerTest, FirstStartWritesADefaultSaveAtOnce) {
    ASSERT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(SavePath(), dataDir() + "/data.dat");
    LogCapture log;
    SaveManager* manager = CreateManager();
    ASSERT_EQ(SaveManager::instance, manager);
    ASSERT_TRUE(manager->saveData);
    EXPECT_EQ(manager->saveData->tutorialStep, TutorialStep::Intro);
    const auto written = FileContents();
    ASSERT_TRUE(written);
    EXPECT_EQ(SaveDataToJson(*written), SaveDataToJson(*manager->saveData));
    EXPECT_FALSE(log.Contains(LogLevel::Error, LOAD_FAILED));
}

TEST_F(SaveManagerTest, AnExistingSaveLoadsWithoutBeingRewritten) {
    const auto filled = testing::FilledSave();
    filled->player_bundles = nullptr;  // an older layout without bundles
    const std::string bytes = WriteSaveData(*filled);
    ASSERT_TRUE(WriteFileAtomic(SavePath(), bytes));
    SaveManager* manager = CreateManager();
    EXPECT_EQ(manager->saveData->player_highScore, 4321);
    EXPECT_EQ(manager->saveData->player_currency, Currency(120, 35, 7, 999));
    EXPECT_EQ(manager->saveData->player_unlocks->Count(), 300);
    ASSERT_TRUE(manager->saveData->player_bundles) << "a missing collection becomes an empty one";
    EXPECT_TRUE(manager->saveData->player_bundles->empty());
    // The empty collection put in for the missing one exists in memory only; equal bytes show that
    // loading did not write the file.
    EXPECT_EQ(ReadFile(SavePath()), bytes);
}

TEST_F(SaveManagerTest, AFileThatDoesNotLoadIsKeptAsideAndAFreshSaveWritten) {
    std::mt19937 random(7);
    std::string noise(700, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string truncated = WriteSaveData(*testing::FilledSave());
    truncated.resize(truncated.size() / 2);
    std::string otherRoot = WriteSaveData(SaveData());
    // Both names have 8 letters, so the length stored before the string still fits and only the
    // class name is wrong.
    otherRoot.replace(otherRoot.find("SaveData"), 8, "SaveDatb");

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"zero bytes", ""}, {"random bytes", noise}, {"half a save", truncated}, {"another root class", otherRoot}};
    // The cases share one data folder, so the kept files pile up: after the third case there are
    // the plain name, .1 and .2, and .3 must not exist yet.
    for (size_t index = 0; index < std::size(cases); ++index) {
        const auto& c = cases[index];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileAtomic(SavePath(), c.bytes));
        LogCapture log;
        SaveManager* manager = CreateManager();
        EXPECT_EQ(log.Count(LOAD_FAILED), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, LOAD_FAILED));
        EXPECT_EQ(manager->saveData->tutorialStep, TutorialStep::Intro);
        EXPECT_EQ(manager->saveData->loginCount, 0);
        // The first damaged file keeps the plain name; each later one the next free number, and every
        // earlier copy stays as it was.
        EXPECT_EQ(ReadFile(SaveManager::DamagedPath()), cases[0].bytes);
        for (size_t k = 1; k <= index; ++k)
            EXPECT_EQ(ReadFile(fmt::format("{}.{}", SaveManager::DamagedPath(), k)), cases[k].bytes) << "copy " << k;
        EXPECT_FALSE(std::filesystem::exists(fmt::format("{}.{}", SaveManager::DamagedPath(), index + 1)));
        EXPECT_TRUE(FileContents());
        // The object goes away during the step. Without this the next manager would find an
        // instance in place and destroy itself instead of loading.
        GameObject::Destroy(&manager->gameObject());
        Step();
        ASSERT_EQ(SaveManager::instance, nullptr);
    }
}

TEST_F(SaveManagerTest, ADamagedSaveWhoseKeptNameIsTakenGoesUnderTheNextFreeName) {
    const std::string damaged = "damaged bytes";
    ASSERT_TRUE(WriteFileAtomic(SavePath(), damaged));
    // A folder takes the plain name and a pipe takes .1, so the first free name is .2. Neither may
    // be replaced, and opening a pipe that has no writer could block the start.
    std::filesystem::create_directory(SaveManager::DamagedPath());
    ASSERT_EQ(::mkfifo((SaveManager::DamagedPath() + ".1").c_str(), 0644), 0);
    LogCapture log;
    SaveManager* manager = CreateManager();
    EXPECT_TRUE(log.Contains(LogLevel::Error, LOAD_FAILED));
    EXPECT_TRUE(std::filesystem::is_directory(SaveManager::DamagedPath()));
    EXPECT_EQ(std::filesystem::status(SaveManager::DamagedPath() + ".1").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(ReadFile(SaveManager::DamagedPath() + ".2"), damaged);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept as " + SaveManager::DamagedPath() + ".2"));
    EXPECT_TRUE(manager->Save());
    EXPECT_TRUE(FileContents());
}

TEST_F(SaveManagerTest, ADamagedSaveThatCannotBeKeptStaysAndTheRunIsNotSaved) {
    const std::string damaged = "damaged bytes";
    ASSERT_TRUE(WriteFileAtomic(SavePath(), damaged));
    std::filesystem::create_directory(SaveManager::DamagedPath());
    // With the folder above this takes the plain name and .1 to .99, 100 names in all, after which
    // the manager gives up looking.
    for (int n = 1; n <= 99; ++n) std::filesystem::create_directory(fmt::format("{}.{}", SaveManager::DamagedPath(), n));
    LogCapture log;
    SaveManager* manager = CreateManager();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be kept"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, LOAD_FAILED));
    ASSERT_TRUE(manager->saveData);
    EXPECT_EQ(manager->saveData->tutorialStep, TutorialStep::Intro);
    manager->saveData->player_highScore = 5;
    // Save, Delete and pausing are tried in turn, and none may touch the file, which is the only
    // copy of the damaged bytes.
    EXPECT_FALSE(manager->Save());
    manager->Delete();
    manager->OnApplicationPause(true);
    EXPECT_EQ(ReadFile(SavePath()), damaged);
}

TEST_F(SaveManagerTest, SomethingOtherThanAFileAtTheSavePathIsLeftAndTheRunIsNotSaved) {
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        if (pipe)
            ASSERT_EQ(::mkfifo(SavePath().c_str(), 0644), 0);
        else
            ASSERT_TRUE(std::filesystem::create_directory(SavePath()));
        const auto type = std::filesystem::status(SavePath()).type();
        LogCapture log;
        // A pipe must not hold up the start: the manager never opens it.
        SaveManager* manager = CreateManager();
        EXPECT_EQ(log.Count("is not a regular file"), 1u);
        ASSERT_TRUE(manager->saveData);
        EXPECT_FALSE(manager->Save());
        manager->Delete();
        manager->OnApplicationPause(true);
        EXPECT_EQ(std::filesystem::status(SavePath()).type(), type);
        EXPECT_FALSE(std::filesystem::exists(SaveManager::DamagedPath()));
        EXPECT_EQ(log.Count("is not a regular file"), 1u) << "one line, not one per save";
        GameObject::Destroy(&manager->gameObject());
        Step();
        // Removed so that the next pass can put a folder under the same name.
        std::filesystem::remove(SavePath());
    }
}

TEST_F(SaveManagerTest, ValuesOutOfTheirRangesAreBroughtBackAndGarbageIdsKeptWithALineEach) {
    auto save = testing::FilledSave(10, 2);
    save->tutorialStep = static_cast<TutorialStep>(11);
    save->languageSetting = static_cast<Language>(42);
    save->player_currency = Currency(-5, 3, 2, 1);
    save->loginCount = -1;
    save->currentExp = -70;
    // NaN compares false with both limits, so a check for below 0 or above 1 alone would let it
    // through.
    save->sfxSetting = std::numeric_limits<float>::quiet_NaN();
    save->bgmSetting = 3.0f;
    // Six bytes, among them the control character 0x01 and 0xFF, which cannot occur in UTF-8. The
    // id must stay as it is, since changing it would change which entry the unlock belongs to.
    const std::string garbage = std::string("S_00\x01", 5) + "\xFF";
    save->player_unlocks->Add(garbage, true);
    ASSERT_TRUE(WriteFileAtomic(SavePath(), WriteSaveData(*save) + "trailing"));

    LogCapture log;
    SaveManager* manager = CreateManager();
    const SaveData& loaded = *manager->saveData;
    EXPECT_FALSE(log.Contains(LOAD_FAILED));
    const struct {
        const char* says;
        bool holds;
    } findings[] = {
        {"tutorialStep 11 is not one of its values; it is read as 6", loaded.tutorialStep == TutorialStep::Complete},
        {"languageSetting 42 is not one of its values; it is read as 0", loaded.languageSetting == Language::English},
        {"player_currency.green -5 is negative; it is read as 0", loaded.player_currency == Currency(0, 3, 2, 1)},
        {"loginCount -1 is negative", loaded.loginCount == 0},
        {"currentExp -70 is negative", loaded.currentExp == 0},
        {"sfxSetting nan is not from 0 to 1; it is read as 1", loaded.sfxSetting == 1.0f},
        {"bgmSetting 3 is not from 0 to 1; it is read as 1", loaded.bgmSetting == 1.0f},
        {"1 ids are not text (the first: player_unlocks \"S_00\\x01\\xFF\"); they are kept",
         loaded.player_unlocks->ContainsKey(garbage)},
        {"8 bytes follow the end of the save's stream; they are ignored", loaded.player_highScore == 4321},
    };
    for (const auto& f : findings) {
        EXPECT_TRUE(log.Contains(LogLevel::Warning, f.says)) << f.says;
        EXPECT_TRUE(f.holds) << f.says;
    }
    EXPECT_EQ(log.lines().size(), std::size(findings));
}

TEST_F(SaveManagerTest, ASaveTheGameWroteLoadsWithoutAWord) {
    auto save = testing::FilledSave();
    // None counts as one of the language's values and must not be reported, unlike 42 above.
    save->languageSetting = Language::None;
    ASSERT_TRUE(WriteFileAtomic(SavePath(), WriteSaveData(*save)));
    EXPECT_TRUE(CheckRanges(*save).empty());
    LogCapture log;
    CreateManager();
    // The text after << is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST_F(SaveManagerTest, PausingSavesAndResumingDoesNot) {
    SaveManager* manager = CreateManager();
    manager->saveData->player_highScore = 99;
    // The file must still hold the 0 of the default save while memory holds 99; only the pause
    // that follows writes it.
    engine().SetPaused(false);
    EXPECT_EQ(FileContents()->player_highScore, 0);
    engine().SetPaused(true);
    EXPECT_EQ(FileContents()->player_highScore, 99);
}

TEST_F(SaveManagerTest, DeleteWritesANewSaveOnlyWhenAFileExists) {
    SaveManager* manager = CreateManager();
    manager->saveData->player_highScore = 5;
    manager->Save();
    // Left unsaved, so that memory holds 6 and the save written before it 5; Delete has to reset
    // both to 0.
    manager->saveData->player_highScore = 6;
    manager->Delete();
    EXPECT_EQ(manager->saveData->player_highScore, 0);
    EXPECT_EQ(FileContents()->player_highScore, 0);

    // FileContents has flushed by now, so no write is pending that could bring the file back after
    // its removal.
    std::filesystem::remove(SavePath());
    manager->saveData->player_highScore = 7;
    manager->Delete();
    EXPECT_EQ(manager->saveData->player_highScore, 7);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveManagerTest, ANewGameZeroesTheLevelWritesADefaultSaveAndReReadsTheWallet) {
    SaveManager* manager = CreateManager();
    auto* level = Create("LevelManager")->AddComponent<LevelManager>();
    auto* wallet = Create("CurrencyManager")->AddComponent<CurrencyManager>();
    Step();
    // The experience and the wallet live in their own managers beside the save, so replacing the
    // save alone would leave 900 and (5,5,5,5) in place.
    level->currentExp = 900;
    wallet->AddCurrency(Currency(5, 5, 5, 5), false, false);
    manager->saveData->tutorialStep = TutorialStep::Complete;
    manager->Save();
    manager->NewGame();
    EXPECT_EQ(level->currentExp, 0);
    EXPECT_EQ(wallet->Currency, Currency());
    EXPECT_EQ(manager->saveData->tutorialStep, TutorialStep::Intro);
    EXPECT_EQ(FileContents()->tutorialStep, TutorialStep::Intro);
    EXPECT_EQ(FileContents()->player_currency, Currency());
}

TEST_F(SaveManagerTest, ASecondManagerDestroysItself) {
    SaveManager* first = CreateManager();
    first->saveData->player_highScore = 12;
    // The second manager must not take over the instance, neither at once nor after the step; the
    // 12 shows that the first one's data was not loaded anew.
    SaveManager* second = CreateManager();
    EXPECT_EQ(SaveManager::instance, first);
    Step();
    EXPECT_EQ(SaveManager::instance, first);
    EXPECT_EQ(first->saveData->player_highScore, 12);
    (void)second;
}

TEST_F(SaveManagerTest, TheSaveOnlySceneMovesOnToInitialLoadAndTheManagerStays) {
    SceneManager::RegisterScene("SaveOnly", [](Scene& s) { s.CreateGameObject("SaveManager")->AddComponent<SaveManager>(); });
    SceneManager::RegisterScene("InitialLoad", [](Scene& s) { s.CreateGameObject("Loader"); });
    engine().scenes().LoadScene("SaveOnly");
    Step();
    ASSERT_TRUE(SaveManager::instance);
    // The scene change may take a few frames, so up to three more are allowed. The limit ends the
    // loop when the change never comes, and the next line then fails.
    for (int i = 0; i < 3 && engine().scenes().activeSceneName() != "InitialLoad"; ++i) Step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "InitialLoad");
    ASSERT_TRUE(SaveManager::instance) << "the manager survives the scene change";
    SaveManager::instance->Flush();
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveManagerTest, OutsideTheSaveOnlySceneNoSceneIsLoaded) {
    SceneManager::RegisterScene("Elsewhere", [](Scene& s) { s.CreateGameObject("SaveManager")->AddComponent<SaveManager>(); });
    engine().scenes().LoadScene("Elsewhere");
    Step(4);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Elsewhere");
}

TEST_F(SaveManagerTest, AWriteThatFailsLeavesTheOldFileWhole) {
    SaveManager* manager = CreateManager();
    manager->saveData->player_highScore = 1;
    ASSERT_TRUE(manager->Save());
    // The 1 must be on the disk before the write is made to fail, or the old file would hold
    // something else.
    ASSERT_TRUE(manager->Flush());
    // The temporary file cannot be made: the write stops before the old file is touched.
    std::filesystem::create_directory(SavePath() + ".tmp");
    manager->saveData->player_highScore = 2;
    LogCapture log;
    // The write runs on the writer's thread: whichever of the two calls comes after it tells of the failure.
    const bool saved = manager->Save();
    const bool flushed = manager->Flush();
    EXPECT_FALSE(saved && flushed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be written"));
    EXPECT_EQ(FileContents()->player_highScore, 1);
    EXPECT_EQ(manager->saveData->player_highScore, 2);
}

TEST_F(SaveManagerTest, AWriteThatFailsIsLoggedAndKeepsTheGameState) {
    SaveManager* manager = CreateManager();
    // A data folder that cannot exist: its parent is a file.
    ASSERT_TRUE(WriteFileAtomic(dataDir() + "/blocker", "x"));
    // The save path follows the data path, so the next write goes to a folder that cannot be made.
    Application::SetPersistentDataPath(dataDir() + "/blocker/folder");
    manager->saveData->player_highScore = 3;
    LogCapture log;
    const bool saved = manager->Save();
    const bool flushed = manager->Flush();
    EXPECT_FALSE(saved && flushed);
    EXPECT_EQ(manager->saveData->player_highScore, 3);
    EXPECT_FALSE(log.lines().empty());
    Application::SetPersistentDataPath(dataDir());
}

// Catalogue stand-ins with the fields the validations read.
struct Reward {
    // The validations are templates that read these fields by name, so the names here have to
    // match theirs.
    std::string unlockId;
    int tier = 1;
};
struct Character {
    std::string unlockId;
    const Reward* defaultTrack = nullptr;
    const Reward* defaultSkin = nullptr;
    const Reward* defaultAccessory = nullptr;
    int tier = 1;
};

TEST_F(SaveManagerTest, ValidationsAddWhatIsMissingAndNeverChangeWhatIsThere) {
    SaveManager* manager = CreateManager();
    SaveData& save = *manager->saveData;
    save.player_unlocks->Set("T_1", true);
    save.player_characters->Set("C_1", std::make_shared<CharacterSaveData>("T_9", "S_9", "A_9"));

    const Reward track{"T_1"}, skin{"S_1"}, accessory{"A_1", 0};
    // C_2 has no default accessory, which must become an empty slot in its outfit.
    const std::vector<Character> characters = {{"C_1", &track, &skin, &accessory}, {"C_2", &track, &skin, nullptr}};
    save.ValidateCharacters(characters);
    EXPECT_EQ(**save.player_characters->Find("C_1"), CharacterSaveData("T_9", "S_9", "A_9"));
    EXPECT_EQ(**save.player_characters->Find("C_2"), CharacterSaveData("T_1", "S_1", std::nullopt));
    EXPECT_EQ(*save.player_unlocks->Find("C_2"), false);
    EXPECT_EQ(FileContents()->player_characters->Count(), 2) << "validations save";

    const std::vector<const Reward*> rewards = {&track, &skin, &accessory};
    save.ValidateTracks(rewards);
    EXPECT_EQ(*save.player_unlocks->Find("T_1"), true);
    EXPECT_EQ(*save.player_unlocks->Find("S_1"), false);

    // Tier 0 and tier 5 are unlocked, tier 3 is left without any entry, and the tier 2 item is
    // unlocked through the premium bundle that lists it.
    const std::vector<Reward> tiers = {{"F_free", 0}, {"P_premium", 5}, {"E_epic", 3}, {"B_in_bundle", 2}};
    const std::vector<std::string> premiumBundle = {"B_in_bundle"};
    // A marker: it stays out of the file unless ValidateFree saves, so the file must still show 0.
    save.player_highScore = 77;
    save.ValidateFree(tiers, premiumBundle);
    EXPECT_EQ(*save.player_unlocks->Find("F_free"), true);
    EXPECT_EQ(*save.player_unlocks->Find("P_premium"), true);
    EXPECT_EQ(save.player_unlocks->Find("E_epic"), nullptr);
    EXPECT_EQ(*save.player_unlocks->Find("B_in_bundle"), true);
    EXPECT_EQ(FileContents()->player_highScore, 0) << "ValidateFree does not save";

    const std::vector<Reward> bundles = {{"B_000000"}, {"B_000001"}};
    save.player_bundles->Set("B_000000", true);
    save.ValidateBundles(bundles);
    EXPECT_EQ(*save.player_bundles->Find("B_000000"), true);
    EXPECT_EQ(*save.player_bundles->Find("B_000001"), false);
}

TEST_F(SaveManagerTest, KillingTheWriterAtAnyMomentLeavesAFileThatLoads) {
    SaveManager* manager = CreateManager();
    // A large save makes building and writing take longer, so that kills have a chance to land in
    // the middle.
    manager->saveData = testing::FilledSave(5000, 1000);
    ASSERT_TRUE(manager->Save());
    // The writer thread is idle before each fork, so the child inherits no lock it holds.
    manager->Flush();
    std::mt19937 random(1234);
    int midWrite = 0;
    // Rounds go on until enough kills have landed inside a write (most land while the save is being built).
    int round = 0;
    // Ends after 10 kills inside a write, or after 400 rounds so that a fast disk cannot keep it
    // running for ever.
    for (; round < 400 && midWrite < 10; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Save over and over, each save different, until killed. A forked child has no copy of the
            // manager's writer thread, so it saves through a writer of its own, as the manager does.
            BackgroundFileWriter writer;
            std::string bytes;
            // Has no exit: the child ends only by SIGKILL and so never returns into the test
            // runner as a second copy of it.
            for (int32_t i = 1;; ++i) {
                manager->saveData->player_highScore = i;
                manager->saveData->player_newItems->Add("N_" + std::to_string(i));
                bytes.clear();
                WriteSaveData(*manager->saveData, bytes);
                writer.Write(SavePath(), bytes);
            }
        }
        // Waits 0 to 30 milliseconds, so that the kill falls at a different point of the child's
        // work from round to round.
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 30'000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the files are looked at, or it could still be changing
        // them; waiting also leaves no zombie behind.
        waitpid(child, &status, 0);
        // A temporary file left behind means the kill landed inside a write.
        midWrite += std::filesystem::exists(SavePath() + ".tmp");
        // Removed so that the next round counts only its own leftover.
        std::filesystem::remove(SavePath() + ".tmp");
        std::string error;
        const auto bytes = ReadFile(SavePath());
        ASSERT_TRUE(bytes) << "round " << round;
        const auto loaded = ReadSaveData(*bytes, error);
        ASSERT_TRUE(loaded) << "round " << round << ": " << error;
        // Every save the child writes has the same 5000 unlocks, so a lower count would mean a
        // file that is not whole.
        EXPECT_EQ(loaded->player_unlocks->Count(), 5000);
    }
    EXPECT_GT(midWrite, 0) << "no kill landed inside a write, so the loop proved nothing";
    std::printf("%d of %d kills landed inside a write\n", midWrite, round);
}

}  // namespace
}  // namespace zk
