/*
 * Boots the game with real offscreen rendering, drives it to a screen and judges the captured
 * picture by counting or sampling pixels. The fixture's SetUp prepares the renderer, and Shot
 * advances one frame and captures it. The helpers then relate a UI element's rectangle, or a world
 * point projected by the camera, to pixels of that picture. Expected colours come mostly from the
 * game's own objects, and the thresholds leave room for shading, smoothed edges and labels. For
 * the colour-blind tests, free functions turn pixels into the lightness a colour-deficient eye
 * would see, so that emblems can be compared by shape.
 */
#include "customisation/BatteryEmblem.h"
#include "customisation/ColorManager.h"
#include "pinball/PrizeManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "run/Coin.h"
#include "run/LeaderboardEntryPrefab.h"
#include "run/LeaderboardUI.h"
#include "services/Sharing.h"
#include "services/SocialManager.h"
#include "shell/BootInstances.h"
#include "shell/SettingsUI.h"
#include "tests/run/BlockTestSupport.h"
#include "tests/run/ScreenSupport.h"
#include "wheel/BonusManager.h"
#include "wheel/WheelItem.h"
#include "wheel/WheelMovement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace zk {
namespace {

/// How a colour-blind eye sees a linear RGB colour: the full-severity matrices of Machado, Oliveira and Fernandes (2009).
struct Deficiency {
    // Goes into the failure trace, so that a failed comparison tells which kind of colour
    // blindness it was judged for.
    const char* name;
    // Multiplies a column vector of linear RGB. Screen values have to pass through Linear first,
    // because the coefficients do not hold for gamma-encoded colours.
    glm::mat3 matrix;
};
// GLM matrices are built column by column, so each row of the published matrix is read down a column here.
const Deficiency DEFICIENCIES[] = {
    {"protanopia",
     glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f))},
    {"deuteranopia",
     glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f))},
    {"tritanopia",
     glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f))},
};

// Undoes the sRGB encoding of one channel: a straight line near black, a power curve above. A
// screen value of 0.5 becomes about 0.214, so averaging or weighting the encoded values directly
// would give wrong luminances.
float Linear(float srgb) { return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f); }

/// The relative luminance of a screen pixel as the deficient eye sees it.
float SeenLightness(const Color& pixel, const glm::mat3& deficiency) {
    // The clamp is needed because the matrices leave the displayable range. Pure green under
    // protanopia gives a red of 1.052583, which becomes 1, and pure red gives a blue of -0.003882,
    // which becomes 0.
    const Vec3 seen = glm::clamp(deficiency * Vec3(Linear(pixel.r), Linear(pixel.g), Linear(pixel.b)), Vec3(0), Vec3(1));
    // The weights add up to 1, so with the clamp above the result stays between 0 and 1.
    return glm::dot(seen, Vec3(0.2126f, 0.7152f, 0.0722f));
}

/// A square of a shot around `centre`, as the deficient eye's lightness, and which of its pixels are dark marks.
struct Seen {
    // Mean over the whole square, marks and surroundings together, on the 0 to 1 scale of
    // SeenLightness.
    float meanLightness = 0;
    // One entry per pixel, row by row. Two squares of the same `half` can therefore be compared
    // index by index, as equal indices mean equal offsets from the centre.
    std::vector<bool> dark;
};
// The square has sides of 2 * half pixels, the far edge being left out: a half of 12 gives 24 x 24
// = 576 samples. `half` must be at least 1, since the extremes of the samples are dereferenced,
// and the square must lie within the picture, as nothing is clipped here.
Seen SeeSquare(const Texture& shot, Vec2 centre, int half, const glm::mat3& deficiency) {
    std::vector<float> lightness;
    for (int dy = -half; dy < half; ++dy)
        for (int dx = -half; dx < half; ++dx)
            lightness.push_back(SeenLightness(shot.GetPixel(int(centre.x) + dx, int(centre.y) + dy), deficiency));
    const auto [lo, hi] = std::minmax_element(lightness.begin(), lightness.end());
    Seen seen;
    // The threshold lies midway between the square's own darkest and lightest pixel, so the mask
    // follows the shape of a mark and not the overall brightness. With extremes of 0.1 and 0.7,
    // pixels below 0.4 are dark. A uniform square has no dark pixels, because the comparison is
    // strict.
    const float middle = (*lo + *hi) * 0.5f;
    for (float l : lightness) {
        seen.meanLightness += l / static_cast<float>(lightness.size());
        seen.dark.push_back(l < middle);
    }
    return seen;
}

/// The screens drawn with real GL on SDL's offscreen driver at the phone's 540 × 960.
class ScreenPixels : public testing::ScreenTest {
protected:
    // The environment is set before Boot because SDL reads the video driver's name when its video
    // part starts. The last argument of 1 replaces a value already set in the shell. Boot then
    // starts from the headless options with offscreen rendering switched on, ads ready and 40
    // universal coins.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        ScreenTest::SetUp();
        PlatformOptions options = HeadlessOptions();
        options.renderOffscreen = true;
        Boot(AdFill::Always, 40, options);
        render = engine().GetSystem<RenderSystem>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a machine without GL
        // gets this one message instead of a null renderer in each test.
        ASSERT_TRUE(render && render->drawing()) << "offscreen GL is needed: install libegl-mesa0 and libgl1-mesa-dri";
    }
    // Steps a frame before capturing, so that changes made just before the call are in the
    // picture; each shot therefore also moves the game on by one frame. The picture is written to
    // disk only when ZAPKIN_SHOTS names a directory, under `name` with the .png ending.
    std::shared_ptr<Texture> Shot(const char* name) {
        Step();
        auto shot = render->CaptureScreenshot();
        if (const char* dir = std::getenv("ZAPKIN_SHOTS")) shot->SavePng(std::string(dir) + "/" + name + ".png");
        return shot;
    }
    /// Pixels of an element's rectangle within `tolerance` of a colour.
    static int PixelsNear(const Texture& shot, GameObject& element, Color color, float tolerance = 0.12f) {
        // A turning element's corners come in any order: take their bounds.
        const auto c = RectOf(element).GetWorldCorners();
        // Starts with the bounds inside out, so the first corner sets both of them.
        Vec2 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : c) {
            lo = glm::min(lo, Vec2(p));
            hi = glm::max(hi, Vec2(p));
        }
        int n = 0;
        // The rectangle is cut to the picture, and an element wholly outside it counts 0 pixels.
        // World corners serve directly as pixel coordinates here.
        for (int y = std::max(0, int(lo.y)); y < std::min(shot.height(), int(hi.y)); ++y)
            for (int x = std::max(0, int(lo.x)); x < std::min(shot.width(), int(hi.x)); ++x) {
                const Color p = shot.GetPixel(x, y);
                // The tolerance is on the sum of the three channel differences, not on each one,
                // and alpha is ignored. With 0.3, a grey of 0.91 still counts as white (0.27),
                // while 0.85 does not (0.45).
                n += std::abs(p.r - color.r) + std::abs(p.g - color.g) + std::abs(p.b - color.b) < tolerance;
            }
        return n;
    }
    /// Pixels of an element's rectangle that are near white: the glyphs of a white text.
    static int WhiteInk(const Texture& shot, GameObject& element) { return PixelsNear(shot, element, Color(1, 1, 1, 1), 0.3f); }
    // Area in screen pixels, to turn counts into shares. The x scale is applied to both sides,
    // which presumes uniform scaling: 100 x 40 units at scale 0.5 give 50 x 20 = 1000. Unlike the
    // bounds in PixelsNear, it does not grow when the element is turned.
    static int Area(GameObject& element) {
        const Vec2 s = RectOf(element).size() * RectOf(element).transform().lossyScale().x;
        return int(s.x * s.y);
    }
    /// The first life's points gain a level, whose coins the reveal shows over the game-over screen.
    void CloseLevelUp() {
        // Returns at once when no reveal is up, so tests can call it after a death whether or not
        // the score gained a level. It has to run before a game-over picture is taken, because the
        // reveal would cover and dim the elements being counted.
        PrizeManager& reveal = *PrizeManager::instance;
        if (!reveal.IsShowing()) return;
        StepSeconds(1.5f);
        reveal.buttons[0]->Press();
        StepSeconds(1.0f);
        ASSERT_FALSE(reveal.IsShowing());
    }
    /// A coin that does not spin, above and beside the hero in a run on a cleared track, at `coinAt`.
    Coin* StillCoinInARun() {
        // The position is worked out after the run has begun, from where the hero stands then, and
        // kept in `coinAt` so that ChargeTo can put the coin back. The result may be null when no
        // block could be placed, which callers assert on.
        PlayFromMenu();
        coinAt = player->transform().position() + Vec3(1.2f, 2.5f, 0.0f);
        Coin* coin = testing::PlaceBlock<Coin>("Coin", {}, coinAt);
        if (coin) coin->spinRate = 0.0f;
        return coin;
    }
    /// What the display's periodic battery check does when the phone's charge has moved on; the coin faces the camera again.
    void ChargeTo(float charge, Coin& coin) {
        // The device and the display are both given the new charge, so the change shows without
        // waiting for the next periodic check and that check finds the same level. The coin is put
        // back and unturned because the tests sample its face at the projection of `coinAt`.
        Device::ForceBatteryLevel(charge);
        PersistentUI::instance->SetBatteryLevel(charge);
        coin.transform().SetPosition(coinAt);
        coin.transform().SetLocalEulerAngles(Vec3(0));
    }
    // Borrowed from the engine and looked up in SetUp once Boot has created it; Shot depends on
    // it.
    RenderSystem* render = nullptr;
    Vec3 coinAt{0};
};

// Walks one session through menu, run, coin offer and final panel, with a picture at each stop.
// The order matters, as each stage is reached from the one before it. Buttons are judged by the
// share of their area in the expected colour, texts by a minimum number of near-white pixels.
TEST_F(ScreenPixels, StartScreenHudInARunAndTheGameOverPanelShowTheirElements) {
    StepSeconds(0.5f);
    // The menu: the green play button with its label, the three tabs slid in, the best score, the coin counters.
    auto menu = Shot("start_screen");
    GameObject& play = StartScreen::instance->playButton->gameObject();
    // A third of the area is enough, because the white label and the smoothed edges inside the
    // rectangle do not match the green.
    EXPECT_GT(PixelsNear(*menu, play, ColorManager::highBatteryColor), Area(play) / 3) << "play button";
    EXPECT_GT(WhiteInk(*menu, play), 150) << "play label";
    for (Button* tab : {StartScreen::instance->customizeButton, StartScreen::instance->pinballButton})
        EXPECT_GT(WhiteInk(*menu, tab->gameObject()), 80) << tab->gameObject().name();
    EXPECT_TRUE(StartScreen::instance->WheelAdShown());
    EXPECT_GT(PixelsNear(*menu, *StartScreen::instance->wheelSpinAd->Find("Wheel"), ColorManager::middleBatteryColor), 200);
    EXPECT_GT(WhiteInk(*menu, PersistentUI::instance->universalCurrency->gameObject()), 40) << "universal coins 40";

    // A run: the score drawn large, the counters, the battery gauge in the charge's green.
    PlayFromMenu();
    PersistentUI::instance->ChangeScore(123);
    auto run = Shot("hud_in_run");
    EXPECT_GT(WhiteInk(*run, PersistentUI::instance->scoreText->gameObject()), 800) << "score";
    // The same count over the same rectangle as on the menu, now required to be low. A tenth
    // rather than zero leaves room for a few pixels of the run's own picture that happen to be
    // near that green.
    EXPECT_LT(PixelsNear(*run, play, ColorManager::highBatteryColor), Area(play) / 10) << "the menu is gone";
    EXPECT_GT(PixelsNear(*run, PersistentUI::instance->batteryFillImage->gameObject(), ColorManager::highBatteryColor), 300);

    // The coin offer: the counter, the cost on the green pay button next to its coin, the decline button.
    player->continueCount = 1;
    DieAt(123);
    ASSERT_EQ(screen->state(), GameOverScreen::State::CoinOffer);
    CloseLevelUp();
    StepSeconds(0.3f);
    auto offer = Shot("coin_offer");
    // Index 1 of the counters and decline buttons belongs to the coin offer; the ad offer is
    // declined through index 0.
    GameObject& pay = screen->payCoinsButton->gameObject();
    EXPECT_GT(PixelsNear(*offer, pay, ColorManager::highBatteryColor), Area(pay) / 3) << "pay button";
    EXPECT_GT(WhiteInk(*offer, screen->continueCostText->gameObject()), 150) << "cost";
    EXPECT_GT(WhiteInk(*offer, *pay.Find("Universal Coin")), 800) << "coin icon";
    EXPECT_GT(WhiteInk(*offer, screen->continueCounter[1]->gameObject()), 60) << "2/3";
    EXPECT_GT(WhiteInk(*offer, screen->declineButtons[1]->gameObject()), 80) << "decline label";

    // The final panel: card, score, the green restart button and the menu button.
    screen->declineButtons[1]->Press();
    StepSeconds(0.8f);
    ASSERT_EQ(screen->state(), GameOverScreen::State::FinalPanel);
    auto over = Shot("game_over");
    GameObject& restart = screen->restartButton->gameObject();
    EXPECT_GT(PixelsNear(*over, restart, ColorManager::highBatteryColor), Area(restart) / 3) << "restart button";
    EXPECT_GT(WhiteInk(*over, restart), 150) << "restart label";
    EXPECT_GT(WhiteInk(*over, screen->finalScoreText->gameObject()), 800) << "final score";
    EXPECT_GT(WhiteInk(*over, screen->backButton->gameObject()), 80) << "menu button label";
}

// Guards against the halo's quad showing as a visible square. The two pictures of each pair differ
// only in whether the hero is drawn, so any difference beside him comes from the hero's own
// drawing.
TEST_F(ScreenPixels, AroundTheHeroTheBackgroundShowsWithNoBoxBehindItOnTheMenuAndInARun) {
    // Points beside the model but inside the square its halo's quad spans (1.6 radii each way), each against the same
    // point of the same frame drawn without the hero: the backdrop behind is patterned, so only that compares.
    const float radius = 0.32f;
    // Takes both pictures, restores the scene and compares four points. The restoring matters
    // because the helper runs twice, first on the menu and then in a run that needs moving time
    // and a visible hero.
    auto expectBackgroundAround = [&](const std::string& name) {
        // Game time stands still between the two pictures, so the climb and the backdrop's glow do not move on.
        const float pace = Time::timeScale();
        Time::SetTimeScale(0);
        auto shot = Shot(name.c_str());
        // The halo is drawn by a renderer on the player object itself while the model is a
        // separate object, so both have to be switched off for the bare picture.
        auto* halo = player->GetComponent<MeshRenderer>();
        ASSERT_NE(halo, nullptr);
        halo->SetEnabled(false);
        player->playerCharacter->SetActive(false);
        auto bare = Shot((name + "_without_hero").c_str());
        halo->SetEnabled(true);
        player->playerCharacter->SetActive(true);
        Time::SetTimeScale(pace);
        const Camera& camera = *Camera::main();
        const Vec3 hero = player->transform().position();
        // Projects an offset given in radii to a pixel. Hero and camera are read once for both
        // pictures, so both are sampled at the same place.
        auto at = [&](const Texture& picture, float dx, float dy) {
            const Vec3 p = camera.WorldToScreenPoint(hero + Vec3(dx, dy, 0) * radius);
            return picture.GetPixel(int(p.x), int(p.y));
        };
        // Each point lies 1.45 radii away on both axes, so within the quad's 1.6 but about 2.05
        // radii from the centre along the diagonal. A round glow has faded out there, while the
        // corner of a badly blended quad would still show.
        for (const float dx : {-1.45f, 1.45f})
            for (const float dy : {-1.45f, 1.45f}) {
                const Color with = at(*shot, dx, dy), without = at(*bare, dx, dy);
                // 0.02 is about five steps of an 8-bit channel, which absorbs rounding but not a
                // faint box.
                EXPECT_NEAR(with.r, without.r, 0.02f) << name << " at " << dx << ", " << dy;
                EXPECT_NEAR(with.g, without.g, 0.02f) << name << " at " << dx << ", " << dy;
                EXPECT_NEAR(with.b, without.b, 0.02f) << name << " at " << dx << ", " << dy;
            }
    };
    StepSeconds(0.5f);
    expectBackgroundAround("hero_on_menu");
    PlayFromMenu();
    StepSeconds(0.3f);
    expectBackgroundAround("hero_in_run");
}

/// The relative luminance of a screen pixel.
float Luminance(const Color& c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
// The WCAG contrast formula. It takes the two luminances in either order and runs from 1 for equal
// ones to 21 for black on white. White on a background of 0.18 gives 1.05 / 0.23, about 4.57.
float ContrastRatio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// Measures contrast in the finished picture and not from configured colours, so the gradient
// behind a text and any blending count too. The limit of 4.5 is the WCAG AA level for normal text.
TEST_F(ScreenPixels, TheMenuAndHudTextsStandOutFromTheBackgroundGradientInEveryPalette) {
    StepSeconds(0.5f);
    ColorManager& colours = *ColorManager::instance;
    PersistentUI& hud = *PersistentUI::instance;
    const std::pair<const char*, Text*> texts[] = {{"best score", hud.bestText},
                                                   {"score", hud.scoreText},
                                                   {"level", hud.levelText},
                                                   {"hint", StartScreen::instance->touchToStartText}};
    for (int palette = 0; palette < static_cast<int>(colours.colorPalettes.size()); ++palette) {
        // The palette is changed on the running scene, and the frame that Shot steps draws it.
        // Every palette uses the same picture name, so a saved file holds the last one.
        colours.ChangeThemedColors(palette);
        auto shot = Shot("menu_palette");
        for (const auto& [name, text] : texts) {
            ASSERT_NE(text, nullptr) << name;
            // The background is what the rectangle's rim shows most; the ink is the drawn pixel furthest from it.
            const auto corners = RectOf(text->gameObject()).GetWorldCorners();
            // Takes corners 0 and 2 as the low and high ends, which holds for an element that is
            // not turned. The loops below include the far edge, hence the limit of width or height
            // minus 1.
            const int x0 = std::max(0, int(corners[0].x)), y0 = std::max(0, int(corners[0].y));
            const int x1 = std::min(shot->width() - 1, int(corners[2].x)), y1 = std::min(shot->height() - 1, int(corners[2].y));
            std::vector<float> rim;
            // Samples the two horizontal edges, where glyphs seldom reach, giving two values per
            // column.
            for (int x = x0; x <= x1; ++x) rim.insert(rim.end(), {Luminance(shot->GetPixel(x, y0)), Luminance(shot->GetPixel(x, y1))});
            ASSERT_GT(rim.size(), 10u) << name;
            // The median ignores glyph pixels that touch the rim as long as they are fewer than
            // half of the samples; a mean would be pulled towards the ink. nth_element puts just
            // that one value in its sorted place, which is all that is read.
            std::nth_element(rim.begin(), rim.begin() + long(rim.size() / 2), rim.end());
            const float background = rim[rim.size() / 2];
            // Starting from the background means a text that was not drawn ends with a ratio near
            // 1 and fails. The search works for light ink on dark and for dark ink on light.
            float ink = background;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float l = Luminance(shot->GetPixel(x, y));
                    if (std::fabs(l - background) > std::fabs(ink - background)) ink = l;
                }
            EXPECT_GE(ContrastRatio(ink, background), 4.5f) << name << " in palette " << palette;
        }
    }
}

// Checks both the layering seen in the picture and the layering of touches, first over the menu
// and then over a run's display. The two could disagree, since an element drawn on top does not by
// itself take the touches below it.
TEST_F(ScreenPixels, ThePrizeRevealLiesOverTheStartScreenAndTheHudItsCoinIncludedAndTakesTheirTouches) {
    StepSeconds(0.5f);
    PrizeManager& reveal = *PrizeManager::instance;
    GameObject& play = StartScreen::instance->playButton->gameObject();
    const Vec2 coinAt(270, 540);

    // The wheel hands its coins to the reveal over the menu.
    reveal.ShowWithContinue({PrizeManager::Coins(BatteryState::Green, 95)});
    StepSeconds(1.6f);
    auto menu = Shot("reveal_over_start_screen");
    const Color coin = menu->GetPixel(int(coinAt.x), int(coinAt.y));
    // The coin's shading makes an exact colour unreliable, so green has to exceed red by a clear
    // margin, which neither white digits nor a grey dimmed background does.
    EXPECT_GT(coin.g, coin.r + 0.15f) << "the green coin is in front of the menu";
    EXPECT_LT(PixelsNear(*menu, play, ColorManager::highBatteryColor), Area(play) / 10) << "the menu is dimmed below the reveal";
    EXPECT_LT(WhiteInk(*menu, PersistentUI::instance->bestText->gameObject()), 20) << "the best score is dimmed";
    GameObject& proceed = reveal.buttons[0]->gameObject();
    EXPECT_GT(PixelsNear(*menu, proceed, Color(0.19f, 0.78f, 0.0f, 1)), Area(proceed) / 3) << "the reveal's own button";

    // The raycast names the element that would receive the touch, and the real tap after it proves
    // that the run does not start. The hit may be any graphic inside the reveal, so its owner is
    // looked up through the parents.
    Graphic* hit = UiSystem::current()->Raycast(CentreOf(play));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().GetComponentInParent<PrizeManager>(), &reveal) << "the reveal takes the touch on Play";
    Tap(0, CentreOf(play));
    StepSeconds(0.3f);
    EXPECT_FALSE(player->gameStarted);
    // The first reveal is put away so that the second half starts from an uncovered menu.
    reveal.Hide();
    StepSeconds(0.5f);

    // A level gained in a run: the reveal's coin over the run's score.
    PlayFromMenu();
    PersistentUI::instance->ChangeScore(888);
    reveal.ShowWithContinue({PrizeManager::Coins(BatteryState::Green, 100)});
    StepSeconds(1.6f);
    auto run = Shot("reveal_over_hud");
    const Color runCoin = run->GetPixel(int(coinAt.x), int(coinAt.y));
    EXPECT_GT(runCoin.g, runCoin.r + 0.15f) << "the green coin is in front of the score";
    // An undimmed score of three digits has more than 800 such pixels in the first test, so fewer
    // than 200 means that the dimming reached it.
    EXPECT_LT(WhiteInk(*run, PersistentUI::instance->scoreText->gameObject()), 200) << "the score is dimmed";
}

// Counts each text's ink twice, with the photo and with it hidden, so the comparison needs no
// knowledge of the photo's place or size.
TEST_F(ScreenPixels, TheDeathPhotoSettlesBesideTheGameOverTextsAndCoversNoneOfThem) {
    StepSeconds(0.5f);
    PlayFromMenu();
    DieAt(123);
    CloseLevelUp();
    // With ads ready and no continue used, the death leads to the ad offer, which index 0
    // declines. The check lets the test go on as well if the final panel is already up.
    if (screen->state() != GameOverScreen::State::FinalPanel) screen->declineButtons[0]->Press();
    StepSeconds(1.5f);
    ASSERT_EQ(screen->state(), GameOverScreen::State::FinalPanel);
    ASSERT_TRUE(screen->highScoreText->activeInHierarchy()) << "a first run is a new best";
    GameObject& photo = player->sharing->frame->gameObject();
    ASSERT_TRUE(photo.activeInHierarchy()) << "the photo settled by the share tab";
    auto withPhoto = Shot("game_over_new_best");
    photo.SetActive(false);
    auto withoutPhoto = Shot("game_over_without_photo");
    GameObject& panel = *screen->highScoreText->parent();
    // Read from the text itself, so a change of the panel's gold does not break the count.
    const Color gold = screen->finalBestText->color;
    const struct {
        GameObject* text;
        Color ink;
    } texts[] = {{panel.Find("Title"), Color(1, 1, 1, 1)},
                 {&screen->finalScoreText->gameObject(), Color(1, 1, 1, 1)},
                 {screen->highScoreText, gold},
                 {&screen->finalBestText->gameObject(), gold}};
    for (const auto& t : texts) {
        ASSERT_NE(t.text, nullptr);
        const int whole = PixelsNear(*withoutPhoto, *t.text, t.ink, 0.3f);
        // Without this minimum, a text that is not drawn at all would pass the next check as 0
        // against 0.
        EXPECT_GT(whole, 100) << t.text->name();
        // Allows a loss of two percent for small differences between frames: of 200 pixels, 196
        // must remain.
        EXPECT_GE(PixelsNear(*withPhoto, *t.text, t.ink, 0.3f), whole * 98 / 100) << t.text->name() << " is not covered";
    }
}

TEST_F(ScreenPixels, ThePrizeWheelShowsItsCloseButtonAndEveryPrizeOnTheDisc) {
    StepSeconds(0.5f);
    BonusManager& bonus = *BonusManager::instance;
    bonus.ShowWheelPanel(WheelType::Coins, false);
    StepSeconds(0.8f);
    auto shot = Shot("prize_wheel");
    GameObject& close = bonus.closeButton->gameObject();
    EXPECT_GT(PixelsNear(*shot, close, Color(0.9f, 0.3f, 0.35f, 1)), Area(close) / 3) << "close button";
    for (WheelItem* item : bonus.wheelPrizes)
        EXPECT_GT(WhiteInk(*shot, item->countText->gameObject()), 30) << item->gameObject().name() << " shows its count";

    // Spun, the wheel hands its coins to the reveal, which lies over the whole menu.
    bonus.wheelMovement->SpinButton();
    // Runs until the reveal is up and the wheel has closed, for at most 1800 frames, which is 30
    // seconds at 60 frames each. Waiting on the state keeps the test independent of how long the
    // spin takes.
    for (int frame = 0; frame < 60 * 30 && !(PrizeManager::instance->IsShowing() && !bonus.IsOpen()); ++frame) Step();
    ASSERT_TRUE(PrizeManager::instance->IsShowing());
    StepSeconds(1.6f);
    auto reveal = Shot("wheel_reveal_over_start_screen");
    const Color coin = reveal->GetPixel(270, 540);
    // The prize the wheel lands on is not fixed here, so the brightest channel is judged: a coin
    // of any battery colour has at least one strong channel, and the dimmed menu has none.
    EXPECT_GT(std::max({coin.r, coin.g, coin.b}), 0.6f) << "the coin, whatever its colour, is in front of the dimmed menu";
    GameObject& play = StartScreen::instance->playButton->gameObject();
    EXPECT_LT(PixelsNear(*reveal, play, ColorManager::highBatteryColor), Area(play) / 10) << "Play is under the reveal";
}

TEST_F(ScreenPixels, TheResetButtonShowsItsCountInYellowWithoutTheTags) {
    StepSeconds(0.5f);
    SettingsUI& settings = *SettingsUI::instance;
    settings.ShowSettings(nullptr);
    StepSeconds(0.6f);
    settings.ResetSavePress();
    // The text check shows that the markup is removed from what the player reads, and the pixel
    // count below shows that it still took effect as colour. Either could fail without the other.
    EXPECT_EQ(settings.resetSaveText->VisibleText(), "Reset Save\n Click 3 times");
    auto shot = Shot("settings_reset");
    EXPECT_GT(PixelsNear(*shot, settings.resetSaveText->gameObject(), Color(1, 1, 0, 1), 0.25f), 20) << "the yellow 3";
}

TEST_F(ScreenPixels, TheColourBlindRowShowsItsCaptionAndHelpInsideTheMenuInEnglishAndGerman) {
    // The language tables, which the boot would have read before "Main".
    BootInstances::EnsureLanguages(engine().scenes().persistentScene());
    StepSeconds(0.5f);
    SettingsUI& settings = *SettingsUI::instance;
    settings.ShowSettings(nullptr);
    StepSeconds(0.6f);
    GameObject& row = settings.colorBlindToggle->gameObject();
    // Both languages are checked on the same open menu, as translated texts differ in length and
    // may leave their boxes. The short wait after each selection lets the texts change before the
    // picture.
    for (const auto& [language, name] : {std::pair{Language::English, "settings_en"}, std::pair{Language::German, "settings_de"}}) {
        settings.SelectLanguage(language);
        StepSeconds(0.1f);
        auto shot = Shot(name);
        SCOPED_TRACE(name);
        EXPECT_GT(WhiteInk(*shot, *row.Find("Caption")), 80) << "the caption";
        EXPECT_GT(PixelsNear(*shot, *row.Find("Help"), Color(0.75f, 0.76f, 0.78f), 0.35f), 60) << "the help text";
    }
    settings.SelectLanguage(Language::English);
}

TEST_F(ScreenPixels, AfterADeathTheExperiencePanelShowsTheScoreAndASignedInPlayerSeesTheGlobalScores) {
    SocialManager::instance->Authenticate({});
    PlayFromMenu();
    PersistentUI::instance->ChangeScore(34);
    // The coroutine is started directly so that the test can stop partway through the death and
    // catch the experience panel while it is out.
    player->StartCoroutine(player->GameOver());
    // While the life's points count into the level meter, before the offer covers the display.
    StepSeconds(0.6f);
    auto counting = Shot("experience_panel");
    GameObject& exp = PersistentUI::instance->expScore->gameObject();
    EXPECT_EQ(PersistentUI::instance->expScore->text(), "+34 XP");
    EXPECT_GT(PixelsNear(*counting, exp, PersistentUI::instance->expScore->color, 0.3f), 60) << "the experience panel";
    StepSeconds(1.0f);
    // No continue has been used and an ad is ready, so the ad offer comes first and has to be
    // declined to reach the panel with the list.
    ASSERT_EQ(screen->state(), GameOverScreen::State::AdOffer);
    screen->declineButtons[0]->Press();
    StepSeconds(0.8f);
    ASSERT_EQ(screen->state(), GameOverScreen::State::FinalPanel);
    auto over = Shot("final_panel_signed_in");
    ASSERT_TRUE(screen->leaderboard->isOpen());
    ASSERT_EQ(screen->leaderboard->entries.size(), 1u) << "the player's own reported best";
    EXPECT_GT(WhiteInk(*over, screen->leaderboard->entries[0]->score->gameObject()), 60) << "its score";
    EXPECT_GT(WhiteInk(*over, screen->restartButton->gameObject()), 150) << "the list leaves the buttons clear";
}

// Steps through the three charges with one coin in place, so it proves that an existing coin
// changes its colour, not just that new coins get the right one.
TEST_F(ScreenPixels, CoinsInTheWorldShowTheColourOfTheStateThatPaysThemAndChangeWithIt) {
    Coin* coin = StillCoinInARun();
    ASSERT_NE(coin, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vec3 at = coinAt;
    // The order must match the numeric values of BatteryState, because the index of the nearest
    // colour is compared with the state cast to int.
    const Color colours[] = {ColorManager::highBatteryColor, ColorManager::middleBatteryColor, ColorManager::lowBatteryColor};
    const std::pair<float, BatteryState> cases[] = {
        {0.1f, BatteryState::Red}, {0.5f, BatteryState::Yellow}, {0.8f, BatteryState::Green}};
    for (const auto& [charge, state] : cases) {
        SCOPED_TRACE(charge);
        ChargeTo(charge, *coin);
        ASSERT_EQ(PersistentUI::instance->GetBatteryState(), state);
        auto shot = Shot(("coin_" + std::to_string(static_cast<int>(charge * 10))).c_str());
        EXPECT_EQ(coin->ShownEmblem(), nullptr) << "no emblem while the colour-blind mode is off";
        EXPECT_FALSE(PersistentUI::instance->batteryEmblem()->gameObject().activeInHierarchy());
        EXPECT_FALSE(PersistentUI::instance->coinEmblem(state)->gameObject().activeInHierarchy());
        const Vec3 screen = camera->WorldToScreenPoint(at);
        // The coin's face is shaded and glows, so its hue is judged: the nearest of the three battery colours.
        Vec3 mean(0);
        // Averages 7 x 7 = 49 pixels around the coin's centre, so that a single highlight does not
        // decide the hue.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const Color p = shot->GetPixel(int(screen.x) + dx, int(screen.y) + dy);
                mean += Vec3(p.r, p.g, p.b) / 49.0f;
            }
        int nearest = -1;
        float best = 1e9f;
        for (int i = 0; i < 3; ++i) {
            // Normalising removes brightness: (0.2, 0.4, 0) and (0.4, 0.8, 0) become the same
            // direction. The small addition keeps a wholly black mean from being divided by zero.
            const Vec3 d = glm::normalize(mean + 1e-4f) - glm::normalize(Vec3(colours[i].r, colours[i].g, colours[i].b));
            if (glm::dot(d, d) < best) best = glm::dot(d, d), nearest = i;
        }
        EXPECT_EQ(nearest, static_cast<int>(state)) << "mean " << mean.r << " " << mean.g << " " << mean.b;
        // Needed because the hue comparison finds a nearest colour even for very dark pixels. Red
        // and green are summed since each of the three battery colours is strong in at least one
        // of them.
        EXPECT_GT(mean.r + mean.g, 0.8f) << "the coin is drawn there";
    }
}

// Shows each state once, views the same picture through all three deficiencies and then compares
// the states in pairs. Coin and gauge are judged separately, because a player may be looking at
// either.
TEST_F(ScreenPixels, InTheColourBlindModeTheCoinsAndTheHudTellTheStatesApartByShapeForEveryKindOfColourBlindness) {
    // The mode is static and not part of the scene, so it is switched off again at the end; the
    // test before this one expects coins without emblems.
    BatteryEmblem::SetOn(true);
    Coin* coin = StillCoinInARun();
    ASSERT_NE(coin, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vec3 at = coinAt;
    const std::pair<float, BatteryState> cases[] = {
        {0.8f, BatteryState::Green}, {0.5f, BatteryState::Yellow}, {0.1f, BatteryState::Red}};
    // Per state and per kind of colour blindness: what the coin's face and the gauge look like.
    std::array<std::array<Seen, 3>, 3> coins, gauges;
    std::array<const GameObject*, 3> shown{};
    for (size_t s = 0; s < 3; ++s) {
        const auto [charge, state] = cases[s];
        SCOPED_TRACE(BatteryStateName(state));
        ChargeTo(charge, *coin);
        ASSERT_EQ(PersistentUI::instance->GetBatteryState(), state);
        auto shot = Shot((std::string("colour_blind_") + BatteryStateName(state)).c_str());
        shown[s] = coin->ShownEmblem();
        ASSERT_NE(shown[s], nullptr) << "the coin carries an emblem";

        Image* gauge = PersistentUI::instance->batteryEmblem();
        ASSERT_TRUE(gauge->gameObject().activeInHierarchy());
        EXPECT_EQ(gauge->sprite, BatteryEmblem::Icon(BatteryEmblem::ShapeOf(state)));
        for (BatteryState counter : {BatteryState::Green, BatteryState::Yellow, BatteryState::Red}) {
            GameObject& emblem = PersistentUI::instance->coinEmblem(counter)->gameObject();
            ASSERT_TRUE(emblem.activeInHierarchy());
            // The emblem's shape fills just part of its rectangle, so a sixth of the area in ink
            // colour is taken as drawn.
            EXPECT_GT(PixelsNear(*shot, emblem, BatteryEmblem::INK, 0.2f), Area(emblem) / 6) << "the counter's emblem is drawn";
        }

        const Vec3 screen = camera->WorldToScreenPoint(at);
        for (size_t d = 0; d < 3; ++d) {
            // Halves of 12 and 8 give 576 pixels of the coin and 256 of the gauge. One shot serves
            // all three matrices, so differences between deficiencies cannot come from the
            // animation.
            coins[s][d] = SeeSquare(*shot, Vec2(screen), 12, DEFICIENCIES[d].matrix);
            gauges[s][d] = SeeSquare(*shot, CentreOf(gauge->gameObject()), 8, DEFICIENCIES[d].matrix);
        }
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_NE(shown[0], shown[2]);
    for (size_t d = 0; d < 3; ++d)
        for (size_t a = 0; a < 3; ++a)
            for (size_t b = a + 1; b < 3; ++b) {
                SCOPED_TRACE(std::string(DEFICIENCIES[d].name) + ": " + BatteryStateName(cases[a].second) + " and " +
                             BatteryStateName(cases[b].second));
                // Three deficiencies, three pairs of states and two places make 18 comparisons.
                // `b` starts above `a`, so no pair is repeated and no state meets itself.
                for (const auto* seen : {&coins, &gauges}) {
                    const Seen& one = (*seen)[a][d];
                    const Seen& other = (*seen)[b][d];
                    int differ = 0;
                    // Counts the positions that are dark in one square and not in the other. This
                    // works because both were sampled with the same `half` and in the same order.
                    for (size_t i = 0; i < one.dark.size(); ++i) differ += one.dark[i] != other.dark[i];
                    const bool byLightness = std::abs(one.meanLightness - other.meanLightness) > 0.1f;
                    // Integer division sets the limits: more than 57 of 576 pixels for the coin,
                    // more than 25 of 256 for the gauge.
                    const bool byShape = differ > static_cast<int>(one.dark.size()) / 10;
                    EXPECT_TRUE(byLightness || byShape) << differ << " of " << one.dark.size() << " pixels differ, lightness "
                                                        << one.meanLightness << " and " << other.meanLightness;
                    // Stricter than the check before it: a difference in lightness alone does not
                    // count, since it would depend on the screen's brightness and the
                    // surroundings. The earlier check prints the measured figures.
                    EXPECT_TRUE(byShape) << "the emblems alone tell them apart";
                }
            }
    BatteryEmblem::SetOn(false);
}

}  // namespace
}  // namespace zk
