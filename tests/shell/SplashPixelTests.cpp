/*
 * Draws the consent page off screen in each of the seven languages and judges the picture by its
 * pixels. The fixture needs a working renderer, then sets up the interface, the managers and the
 * scenes, loads the splash and runs it until the consent popup is open. For each language the test
 * switches, steps one frame, takes a screenshot, counts the pixels that stand out from the
 * background, and asks each text's font for its glyphs.
 */
#include "economy/SaveManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/BootInstances.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/QuillorySplash.h"
#include "shell/ShellScenes.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Offscreen.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zk {
namespace {

/// The consent page drawn with real GL on SDL's offscreen driver.
class SplashPixels : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        render = testing::AddOffscreenRenderer(engine(), 540, 960);
        // A fatal failure in SetUp keeps the test body from running, so without a renderer the
        // test ends here with the reason.
        ASSERT_TRUE(render->drawing()) << testing::NEEDS_OFFSCREEN_GL;
        UiSystem::Install(engine());
        // The scenes have to be registered before the splash can be loaded by its name.
        RegisterShellScenes();
        Create("SaveManager")->AddComponent<SaveManager>();
        BootInstances::EnsureLanguages(scene());
        BuildLoadingCanvas(scene());
        engine().scenes().LoadScene("QuillorySplash");
        StepSeconds(3.2f);
    }
    void TearDown() override {
        LanguageController::language = Language::English;
        EngineTest::TearDown();
    }
    /// Pixels of the rectangle that are far from the page's flat background.
    static int InkPixels(const Texture& shot, int x0, int y0, int x1, int y1, Color background) {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color c = shot.GetPixel(x, y);
                // The differences of the three channels are added up. On the page colour, white
                // gives 0.91 + 0.90 + 0.86 = 2.67 and counts; a dark grey of 0.2 gives 0.27 and
                // does not.
                ink += std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 0.3f;
            }
        return ink;
    }
    RenderSystem* render = nullptr;
};

TEST_F(SplashPixels, TheConsentPageDrawsItsTextsInEveryLanguageWithNoMissingGlyph) {
    ASSERT_TRUE(QuillorySplash::instance && QuillorySplash::instance->firstTimePopup->activeSelf());
    // Has to match the page's real background. If the two were far apart, every empty pixel would
    // count as ink and the checks would pass without any text.
    const Color page{0.09f, 0.10f, 0.14f, 1.0f};
    std::vector<Text*> texts;
    for (LanguageText* t : QuillorySplash::instance->gameObject().GetComponentsInChildren<LanguageText>())
        if (t->text) texts.push_back(t->text.get());
    // Guards against an empty list, with which the glyph loop would pass without looking at
    // anything.
    ASSERT_GE(texts.size(), 5u);
    for (int i = 0; i < 7; ++i) {
        const auto lang = static_cast<Language>(i);
        LanguageController::instance->ChangeLanguage(lang);
        // The frame must be drawn after the switch, or the screenshot would still show the
        // previous language.
        Step();
        const auto shot = render->CaptureScreenshot();
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->width(), 540);
        // The heading sits at 85% of the height, the description around 66%.
        EXPECT_GT(InkPixels(*shot, 40, 790, 500, 845, page), 400) << LanguageCode(lang) << " heading";
        // Rows count from the bottom: 560 to 700 centre on 630, which is 66% of 960. The 1500
        // pixels are a small part of the 64,400 in the rectangle.
        EXPECT_GT(InkPixels(*shot, 40, 560, 500, 700, page), 1500) << LanguageCode(lang) << " description";
        for (Text* text : texts) {
            ASSERT_NE(text->font, nullptr);
            for (const uint32_t c : DecodeUtf8(text->VisibleText()))
                EXPECT_TRUE(text->font->HasGlyph(c))
                    << LanguageCode(lang) << " " << text->gameObject().name() << " U+" << std::hex << c;
        }
    }
}

}  // namespace
}  // namespace zk
