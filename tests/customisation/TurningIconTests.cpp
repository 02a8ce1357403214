/*
 * Plays a set of textures through an image and checks, as engine time is stepped, which one the
 * image shows. The fixture puts the component on the image's own object; each test calls Play,
 * advances with StepSeconds and reads the sprite back.
 */
#include "customisation/TurningIcon.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk::testing {
namespace {

class TurningIconTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Shown compares pointers, so three separate textures are needed even though they are all
        // the same size.
        for (int i = 0; i < 3; ++i) frames.push_back(Texture::Create(2, 2));
        image = Ui::CreateImage(*Create("Holder"), "Spotlight", Color::White(), Vec2(10, 10));
        turning = image->gameObject().AddComponent<TurningIcon>();
    }
    void TearDown() override {
        // The time scale is global and one test sets it to zero; left so, it would carry over into
        // later tests.
        Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }
    /// Which of the frames the image shows, or -1.
    int Shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (image->sprite == frames[i]) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::shared_ptr<Texture>> frames;
    Image* image = nullptr;
    TurningIcon* turning = nullptr;
};

TEST_F(TurningIconTest, ItStepsThroughItsPicturesAndGoesRoundAgainEvenWhileTheGamesTimeStands) {
    turning->Play(&frames, nullptr);
    EXPECT_EQ(Shown(), 0);
    // An ad holds the game's time; the spotlight still turns.
    Time::SetTimeScale(0.0f);
    const float step = 1.0f / TurningIcon::FRAMES_PER_SECOND;
    std::vector<int> seen;
    // Half a picture in first, so each look falls between two changes.
    StepSeconds(step * 0.5f);
    for (int i = 0; i < 4; ++i) {
        StepSeconds(step);
        seen.push_back(Shown());
    }
    // The looks fall at 1.5, 2.5, 3.5 and 4.5 pictures, so with three frames the indices are 1, 2,
    // 3 % 3 = 0 and 4 % 3 = 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(TurningIconTest, WithoutPicturesItShowsTheStillAndStops) {
    turning->Play(&frames, nullptr);
    const auto still = Texture::Create(2, 2);
    turning->Play(nullptr, still);
    StepSeconds(0.5f);
    EXPECT_EQ(image->sprite, still);
    EXPECT_FALSE(turning->playing());
}

}  // namespace
}  // namespace zk::testing
