#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Random.h"
#include "platform/render/Texture.h"
#include "services/AnalyticsManager.h"
#include "services/GameConfig.h"
#include "services/Postcard.h"
#include "services/ShareComponent.h"
#include "services/Sharing.h"
#include "services/SharingHooks.h"
#include "services/SharingPrize.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace zk {
namespace {

TEST(PostcardFile, IsNamedByLocalTimeToTheSecond) {
    struct Case {
        DateTime time;
        const char* name;
    };
    // Fractions of a second are dropped and not rounded: 3.999 seconds still gives 03 in the name.
    const Case cases[] = {
        {DateTime::Local(2026, 12, 23, 5, 4, 3), "2026-12-23-050403.jpg"},
        {DateTime::Local(1999, 1, 31, 23, 59, 59), "1999-01-31-235959.jpg"},
        {DateTime::Local(2026, 12, 23, 5, 4, 3).AddSeconds(0.999), "2026-12-23-050403.jpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(PostcardFileName(c.time), c.name);
}

TEST(PostcardFile, FolderAddressesAreEncodedSoANameCannotChangeThem) {
    // Slashes stay as separators while other special characters are escaped, including the percent
    // sign itself. Text beyond ASCII is escaped byte by byte, so the two UTF-8 bytes of the
    // accented e become %C3%A9.
    EXPECT_EQ(FileUrl("/home/a b/Zapkin"), "file:///home/a%20b/Zapkin");
    EXPECT_EQ(FileUrl("/tmp/x?y#z&\"'%"), "file:///tmp/x%3Fy%23z%26%22%27%25");
    EXPECT_EQ(FileUrl("/d/caf\xC3\xA9"), "file:///d/caf%C3%A9");
}

TEST(PostcardFile, AWrittenPostcardDecodesWithItsFrameAndBattery) {
    testing::TempDir dir;
    auto photo = Texture::Create(64, 48);
    photo->Fill(Color(0.0f, 0.0f, 1.0f, 1.0f));
    PostcardContent content;
    content.photo = photo;
    content.score = 12345;
    content.batteryLevel = 0.5f;
    content.batteryColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    const auto card = PostcardComposer::Compose(content);
    const DateTime when = DateTime::Local(2026, 6, 1, 12, 0, 0);
    const std::string path = WritePostcard(*card, dir.path(), when);
    EXPECT_EQ(path, dir.File("2026-06-01-120000.jpg"));
    const auto bytes = ReadFile(path);
    ASSERT_TRUE(bytes);
    const auto decoded = Texture::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width(), PostcardComposer::WIDTH);
    ASSERT_EQ(decoded->height(), PostcardComposer::HEIGHT);
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
    };
    EXPECT_TRUE(near(decoded->GetPixel(5, 5), Color(1, 0, 0, 1)));                                 // border: battery colour
    EXPECT_TRUE(near(decoded->GetPixel(270, PostcardComposer::HEIGHT - 200), Color(0, 0, 1, 1)));  // photo
}

TEST(PostcardFile, ThePrizeCardPrintsItsLinesAndTheRunCardHasTheHeroInItsCorner) {
    // Counts the pixels of a region of the card that match a colour.
    const auto count = [](const Texture& card, int x0, int y0, int x1, int y1, auto match) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += match(card.GetPixel(x, y)) ? 1 : 0;
        return n;
    };
    const auto inkOf = [](Color want) {
        return [want](Color c) { return std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) < 0.25f; };
    };
    PostcardContent plain;
    plain.photo = Texture::Create(64, 64);
    plain.photo->Fill(Color(0, 0, 1, 1));
    PostcardContent prize = plain;
    prize.subText = "Epic";
    prize.subTextColor = Color(0.8f, 0.2f, 0.9f, 1);
    prize.name = "Baroness Biplane";
    PostcardContent run = plain;
    run.model = Texture::Create(32, 32);
    run.model->Fill(Color(1, 0, 0, 1));
    const auto plainCard = PostcardComposer::Compose(plain), prizeCard = PostcardComposer::Compose(prize),
               runCard = PostcardComposer::Compose(run);
    const int paperTop = PostcardComposer::HEIGHT - PostcardComposer::BORDER - PostcardComposer::PHOTO_SIZE;
    const int textLeft = 200, stickerLeft = PostcardComposer::WIDTH - 230;
    const auto dark = inkOf(Color(0.12f, 0.12f, 0.14f, 1));
    EXPECT_GT(count(*prizeCard, textLeft, 0, PostcardComposer::WIDTH, paperTop, dark),
              count(*plainCard, textLeft, 0, PostcardComposer::WIDTH, paperTop, dark) + 100)
        << "the prize's name";
    EXPECT_GT(count(*prizeCard, textLeft, 0, PostcardComposer::WIDTH, paperTop, inkOf(prize.subTextColor)), 50)
        << "the rarity line in its colour";
    const auto red = inkOf(Color(1, 0, 0, 1));
    EXPECT_GT(count(*runCard, stickerLeft, 0, PostcardComposer::WIDTH, PostcardComposer::HEIGHT, red), 20000) << "the hero";
    EXPECT_EQ(count(*runCard, 0, 0, stickerLeft, PostcardComposer::HEIGHT, red), 0) << "the hero stays in its corner";
}

TEST(PostcardFile, WithoutADataDirectoryNothingIsWritten) {
    // An empty path is how WritePostcard reports that it saved nothing.
    EXPECT_TRUE(WritePostcard(*Texture::Create(4, 4), "", DateTime::Local(2026, 1, 1)).empty());
}

class SharingFlow : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        analytics = Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        // The client's check has to finish before the first step, so that whether events are
        // recorded does not depend on timing.
        analytics->client()->WaitForDependencyCheck();
        Step();
        SharingHooks::runScore = [] { return 1234; };
        // Reads the member at the time of the call, so a test can switch character without setting
        // the hook again.
        SharingHooks::characterName = [this] { return character; };
        SharingHooks::miniLoad = [this](bool on) { overlay.push_back(on); };
        SharingHooks::shareDescription = [] { return std::string("Check out my score!"); };
        sharing = Create("Player")->AddComponent<Sharing>();
    }
    void TearDown() override {
        // The hooks are static and two of them hold this fixture's address, so they must be
        // cleared before it is destroyed.
        SharingHooks::runScore = nullptr;
        SharingHooks::characterName = nullptr;
        SharingHooks::miniLoad = nullptr;
        SharingHooks::shareDescription = nullptr;
        EngineTest::TearDown();
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        // Oldest first, so back() is the latest event.
        for (const auto& e : analytics->recentEvents) names.push_back(e.name);
        return names;
    }
    std::vector<std::string> Postcards() const {
        std::vector<std::string> files;
        // Directory order is unspecified, so callers should rely on the number of files, or on the
        // name when there is just one.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
            if (entry.path().extension() == ".jpg") files.push_back(entry.path().filename().string());
        return files;
    }

    AnalyticsManager* analytics = nullptr;
    Sharing* sharing = nullptr;
    std::string character = "Spark";
    std::vector<bool> overlay;
};

TEST_F(SharingFlow, CharactersSeenFromAboveAlwaysUseTheUpperPlacements) {
    for (const char* name : {"Cat", "Pig", "Fish", "Spark", "Cube"}) {
        character = name;
        const bool above = character == "Cat" || character == "Pig" || character == "Fish";
        // The placement is picked at random, so several fixed seeds are tried for each character.
        // The index must lie inside the list that belongs to the chosen view, as the two lists may
        // differ in length.
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            Random::Seed(seed);
            sharing->CaptureScreenshot();
            Step(2);
            EXPECT_EQ(sharing->lastFromAbove, above) << name;
            EXPECT_LT(sharing->lastPlacement, static_cast<int>((above ? sharing->yUpCameras : sharing->zBackCameras).size()));
        }
    }
}

TEST_F(SharingFlow, SharingBeforeThePostcardOrWhileRenderingIsIgnored) {
    // Nothing has been captured yet, so there is no postcard to share.
    sharing->ShareButton();
    Step();
    EXPECT_TRUE(Postcards().empty());
    sharing->CaptureScreenshot();
    Step(2);
    sharing->GeneratePostcard();
    // Set by hand to stand for a render still under way, which must block sharing even after a
    // postcard was asked for. The empty overlay list shows that the loading overlay never came up
    // either.
    sharing->isProcessing = true;
    sharing->ShareButton();
    Step();
    EXPECT_TRUE(Postcards().empty());
    EXPECT_TRUE(overlay.empty());
}

TEST_F(SharingFlow, ThePostcardIsSavedTheFolderOpenedAndTheShareReported) {
    sharing->CaptureScreenshot();
    Step(2);
    sharing->GeneratePostcard();
    // Gives the postcard time to be composed; until then CanShare is not expected to be true.
    StepSeconds(1.0f);
    ASSERT_TRUE(sharing->CanShare());
    sharing->ShareButton();
    Step();
    const auto files = Postcards();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(\d{4}-\d{2}-\d{2}-\d{6}\.jpg)"))) << files[0];
    const auto bytes = ReadFile(JoinPath(dataDir(), files[0]));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(Texture::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end())));
    // The folder is opened by its absolute path, since the data directory may be given as a
    // relative one.
    EXPECT_EQ(Application::lastOpenedUrl(), FileUrl(std::filesystem::absolute(dataDir()).string()));
    EXPECT_EQ(QuillorySharing::instance().lastText(), "Check out my score!\n" + GameConfig::Current().storeUrl);
    // The overlay goes up once and comes down once; a lone true would leave the game covered.
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
    const auto names = EventNames();
    ASSERT_GE(names.size(), 2u);
    // Two events per share: the target is reported first and the gameplay share, with the score,
    // last.
    EXPECT_EQ(names[names.size() - 2], "share_location");
    EXPECT_EQ(names.back(), "share_gameplay");
    // 1234 comes from the runScore hook. std::get throws if the value was stored as a type other
    // than int64_t.
    EXPECT_EQ(std::get<int64_t>(*analytics->recentEvents.back().Find("score_value")), 1234);
}

TEST_F(SharingFlow, ACancelledShareIsNotALocationAndComingBackClearsTheOverlay) {
    // The share result arrives as a message addressed by object and method name; the return value
    // tells whether a receiver was found, as the last line of this test shows.
    ASSERT_TRUE(QuillorySharing::SendMessage(Sharing::PANEL_NAME, "OnShareCompleted", "Canceled"));
    // "Canceled" must not count as a destination, while the app name sent next does.
    EXPECT_TRUE(EventNames().empty() || EventNames().back() != "share_location");
    QuillorySharing::SendMessage(Sharing::PANEL_NAME, "OnShareCompleted", "com.example.mail");
    EXPECT_EQ(EventNames().back(), "share_location");
    overlay.clear();
    // Going to the background adds nothing to the overlay record; coming back hides the overlay,
    // even if no share had finished.
    sharing->OnApplicationPause(true);
    sharing->OnApplicationPause(false);
    EXPECT_EQ(overlay, std::vector<bool>{false});
    EXPECT_FALSE(QuillorySharing::SendMessage("Nobody Here", "OnShareCompleted", "x"));
}

TEST_F(SharingFlow, ThePrizePostcardReportsThePrizeItShows) {
    auto* prize = Create(SharingPrize::OBJECT_NAME)->AddComponent<SharingPrize>();
    int models = 0;
    // Stands in for the prize model and counts how often one is asked for.
    prize->makePrizeModel = [&](GameObject& parent) {
        ++models;
        return parent.AddChild("Prize Copy");
    };
    prize->rewardName = "Wizard Hat";
    prize->CaptureScreenshot();
    // No GeneratePostcard call is needed here: for a prize, the capture alone leads to a postcard
    // that can be shared.
    StepSeconds(0.5f);
    EXPECT_EQ(models, 1);
    // The copy made for the photo must be gone afterwards, or models would pile up under the
    // parent with each capture.
    EXPECT_EQ(prize->characterModelParent->childCount(), 0u);
    ASSERT_TRUE(prize->CanShare());
    prize->ShareButton();
    Step();
    EXPECT_EQ(EventNames().back(), "share_prize");
    EXPECT_EQ(std::get<std::string>(*analytics->recentEvents.back().Find("prize_name")), "Wizard Hat");
}

}  // namespace
}  // namespace zk
