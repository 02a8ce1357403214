/*
 * Builds small interfaces through `Ui` and checks the geometry that `BuildDrawList` leaves in
 * `ui->drawList()`, then tests a few text helpers directly. Most drawing tests follow one path:
 * create an element, change its fields, rebuild the list, then measure its triangles, vertices,
 * colours or the text's own layout figures. Fields set on an element show up in the list at the
 * next build, so a rebuild has to stand between a change and the check on it. Expected positions
 * are in screen pixels with y upwards, on a 540 × 960 screen whose centre is (270, 480). Glyph
 * counts are compared with an earlier reading because the glyph atlas is reached through
 * `FontLibrary` and not through the test's own objects.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <cmath>
#include <vector>

namespace zk::testing {
namespace {

// Adds up half the absolute cross product of two edges for each index triple. The absolute value
// makes the winding direction irrelevant, and overlapping triangles count once each, so this is
// drawn area and not the area of the outline.
float CoveredArea(const UiDrawList& list) {
    float area = 0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    // Writing the bound as `i + 2 < size` keeps an empty list at zero rounds, where `size - 2`
    // would wrap around in unsigned arithmetic.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec2 a(v[idx[i]].position), b(v[idx[i + 1]].position), c(v[idx[i + 2]].position);
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Averages the triangle centres weighted by area, so the result does not depend on how a shape is
// cut into triangles, and zero-area triangles have no influence. A list without area gives (0, 0)
// instead of dividing by zero.
Vec2 Centroid(const UiDrawList& list) {
    Vec2 sum{0, 0};
    float area = 0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec2 a(v[idx[i]].position), b(v[idx[i + 1]].position), c(v[idx[i + 2]].position);
        const float t = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        sum += (a + b + c) / 3.0f * t;
        area += t;
    }
    return area > 0 ? sum / area : Vec2(0, 0);
}

using ImageDrawing = UiTest;

// `origin` is read according to `method`: 0 and 1 are left and right for Horizontal, bottom and
// top for Vertical, while Radial360 takes 0 to 3 as bottom, right, top and left. `clockwise`
// matters to the radial cases only.
struct FillCase {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 centroid;  // screen pixels; the image spans 170..370 × 380..580
};

// Area shows how much is drawn and the centroid shows which part, so a fill from the wrong side
// fails even when its amount is right. The right quarter is the strip 320..370, centred on 345.
// The clockwise eighth from the left is the triangle (270, 480), (170, 480), (170, 580), whose
// centre is (610 / 3, 1540 / 3), or about (203.3, 513.3).
TEST_F(ImageDrawing, FillsCoverTheirShareOfTheImageFromTheirOrigin) {
    const FillCase cases[] = {
        {"left half", Image::FillMethod::Horizontal, 0, true, 0.5f, {220, 480}},
        {"right quarter", Image::FillMethod::Horizontal, 1, true, 0.25f, {345, 480}},
        {"bottom three quarters", Image::FillMethod::Vertical, 0, true, 0.75f, {270, 455}},
        {"top tenth", Image::FillMethod::Vertical, 1, true, 0.1f, {270, 570}},
        {"radial from the top, clockwise half: right side", Image::FillMethod::Radial360, 2, true, 0.5f, {320, 480}},
        {"radial from the top, counter-clockwise half: left side", Image::FillMethod::Radial360, 2, false, 0.5f, {220, 480}},
        {"radial from the bottom, clockwise half: left side", Image::FillMethod::Radial360, 0, true, 0.5f, {220, 480}},
        {"radial from the right, clockwise quarter: bottom-right", Image::FillMethod::Radial360, 1, true, 0.25f, {320, 430}},
        {"radial from the left, clockwise eighth", Image::FillMethod::Radial360, 3, true, 0.125f, {203.3f, 513.3f}},
        {"radial full", Image::FillMethod::Radial360, 3, true, 1.0f, {270, 480}},
    };
    // One image serves all the cases, so each also shows that changed fill settings replace the
    // geometry of the case before.
    Image* image = Ui::CreateImage(root(), "Mask", Color::White(), {200, 200});
    image->type = Image::Type::Filled;
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        ui->BuildDrawList();
        EXPECT_NEAR(CoveredArea(ui->drawList()), 40000 * c.amount, 1.0f) << c.what;
        const Vec2 centre = Centroid(ui->drawList());
        EXPECT_NEAR(centre.x, c.centroid.x, 0.5f) << c.what;
        EXPECT_NEAR(centre.y, c.centroid.y, 0.5f) << c.what;
    }
    // An empty fill has to emit no triangles at all. A check on area would also accept degenerate
    // ones.
    image->SetFillAmount(0);
    ui->BuildDrawList();
    EXPECT_EQ(ui->drawList().triangleCount(), 0u);
}

// With a radius of 20 the corners take away (4 − π) × 400, about 343, from 20,000, which leaves
// about 19,657. The half fill expects half of that, because the panel is symmetrical about the
// vertical line where the sweep starts and ends.
TEST_F(ImageDrawing, RoundedPanelsAndTheirRadialFillsCutTheirCorners) {
    Image* panel = Ui::CreateImage(root(), "Panel", Color::White(), {200, 100});
    panel->cornerRadius = 20;
    // A rectangle less four corner squares plus four quarter discs, give or take the polygon's flat segments.
    const float exact = 200 * 100 - (4 - Mathf::PI) * 20 * 20;
    struct Case {
        const char* what;
        Image::Type type;
        float fill;
        float area;
    };
    // Half a sweep from the top, clockwise, covers the right half: two of the four corners.
    const Case cases[] = {{"simple", Image::Type::Simple, 1.0f, exact},
                          {"full radial fill", Image::Type::Filled, 1.0f, exact},
                          {"half a radial fill", Image::Type::Filled, 0.5f, exact * 0.5f}};
    panel->fillMethod = Image::FillMethod::Radial360;
    panel->fillOrigin = 2;
    panel->fillClockwise = true;
    for (const Case& c : cases) {
        panel->type = c.type;
        panel->SetFillAmount(c.fill);
        ui->BuildDrawList();
        // The 1 % tolerance is about 197 for the whole panel, less than the 343 the corners
        // remove, so an uncut rectangle cannot pass. The next check says the same directly by
        // comparing with the square-cornered share.
        EXPECT_NEAR(CoveredArea(ui->drawList()), c.area, c.area * 0.01f) << c.what;
        EXPECT_LT(CoveredArea(ui->drawList()), 200 * 100 * c.fill - 1) << c.what;
    }
}

// The canvas with order 3 is created first, yet its blue image has to come last, so creation order
// across canvases does not count. Within the root, A precedes B as siblings do. Each plain image
// takes four vertices, which puts the first vertex of each at 0, 4 and 8.
TEST_F(ImageDrawing, DrawOrderFollowsTheTreeAndTheCanvasOrder) {
    Canvas* top = Ui::CreateCanvas(scene(), "Top", 3);
    Ui::CreateImage(top->gameObject(), "C", Color(0, 0, 1, 1), {10, 10});
    Ui::CreateImage(root(), "A", Color(1, 0, 0, 1), {10, 10});
    Ui::CreateImage(root(), "B", Color(0, 1, 0, 1), {10, 10});
    ui->BuildDrawList();
    const auto& v = ui->drawList().vertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(v[4].color, Color(0, 1, 0, 1));
    EXPECT_EQ(v[8].color, Color(0, 0, 1, 1));
}

TEST_F(ImageDrawing, InterfaceParticlesDrawAQuadPerParticleAboutTheirElementAndNothingInTheWorld) {
    GameObject* element = Ui::CreateElement(root(), "Sparks");
    RectOf(*element).SetAnchoredPosition(Vec2(100, 50));
    auto* system = element->AddComponent<ParticleSystem>();
    // Stopping the system and setting its rate to zero leaves `Emit` as the one source of
    // particles, so the vertex count is exact.
    system->Stop(true);
    system->rateOverTime = 0;
    // A point shape with zero speed keeps the particles on the element, which the centroid check
    // below depends on.
    system->shape = EmitShape::Point;
    system->startSpeed = 0.0f;
    system->startSize = 10.0f;
    system->startLifetime = 1.0f;
    system->startColor = Color(1, 0.5f, 0, 1);
    auto* drawn = element->AddComponent<UiParticles>();
    ASSERT_EQ(drawn->system(), system);
    EXPECT_FALSE(system->enabled()) << "not drawn by the world's cameras as well";
    ui->BuildDrawList();
    // Taken before anything is emitted, so the later counts measure the particles alone, whatever
    // else the list may hold.
    const size_t empty = ui->drawList().vertices().size();
    system->Emit(3);
    ui->BuildDrawList();
    const auto& v = ui->drawList().vertices();
    ASSERT_EQ(v.size() - empty, 12u) << "four corners a particle";
    EXPECT_EQ(v[empty].color, Color(1, 0.5f, 0, 1));
    const Vec3 at = element->transform().position();
    // The three quads lie on top of one another, but `CoveredArea` counts each, giving 3 × 10 × 10
    // = 300.
    EXPECT_NEAR(CoveredArea(ui->drawList()), 3 * 100.0f, 1.0f) << "ten units a side";
    EXPECT_LT(glm::length(Vec2(Centroid(ui->drawList())) - Vec2(at)), 1.0f) << "on the element";
    // 1.2 seconds outlasts the lifetime of 1 second. The system itself is disabled, so the
    // particles can age only if something else steps it.
    StepSeconds(1.2f);
    ui->BuildDrawList();
    EXPECT_EQ(ui->drawList().vertices().size(), empty) << "the interface steps the system, so its particles die";
}

// The two-by-one mask stretches over the image's 170..370 width, so x = 200 falls on the alpha 0
// half and x = 340 on the alpha 255 half. Both points are inside the rectangle, which leaves the
// mask alone to tell them apart.
TEST_F(ImageDrawing, TransparentPixelsLetTouchesThroughWithAnAlphaFilter) {
    Image* image = Ui::CreateImage(root(), "Ring", Color::White(), {200, 200});
    image->alphaWidth = 2;
    image->alphaHeight = 1;
    image->alphaMask = {0, 255};  // left half transparent
    image->alphaHitTest = true;
    Step();
    EXPECT_EQ(ui->Raycast({200, 480}), nullptr);
    EXPECT_EQ(ui->Raycast({340, 480}), image);
}

using TextDrawing = UiTest;

// Needs both font families installed on the machine that runs it. The glyph checks show why a
// second font is needed: the Latin font has no glyph for U+4E2D, while the Chinese one does.
TEST_F(TextDrawing, TheLatinAndChineseFontsAreFoundThroughFontconfig) {
    ASSERT_NE(FontLibrary::Latin(), nullptr);
    ASSERT_NE(FontLibrary::Cjk(), nullptr);
    EXPECT_EQ(FontLibrary::Latin()->family(), "DejaVu Sans");
    EXPECT_EQ(FontLibrary::Cjk()->family(), "WenQuanYi Micro Hei");
    EXPECT_EQ(FontLibrary::ForLanguage("zh_TW"), FontLibrary::Cjk());
    EXPECT_EQ(FontLibrary::ForLanguage("fr"), FontLibrary::Latin());
    EXPECT_TRUE(FontLibrary::Cjk()->HasGlyph(0x4E2D));  // 中
    EXPECT_FALSE(FontLibrary::Latin()->HasGlyph(0x4E2D));
}

TEST_F(TextDrawing, GlyphsAreRasterisedOnceAndTheLayoutIsKept) {
    Text* text = Ui::CreateText(root(), "Score", "Best 12,345", 40, {400, 60});
    Step();
    // Read after the first frame has drawn the text, so its glyphs are already in the atlas. Any
    // later rise would mean a glyph was rasterised again.
    const uint64_t rasterised = FontLibrary::Atlas().rasterisedCount();
    ui->BuildDrawList();
    const size_t quads = ui->drawList().triangleCount() / 2;
    // "Best" gives four quads and "12,345" gives six, the comma included.
    EXPECT_EQ(quads, 10u) << "one quad per visible glyph, none for the space";
    for (int i = 0; i < 5; ++i) ui->BuildDrawList();
    EXPECT_EQ(text->layoutCount(), 1u);
    EXPECT_EQ(FontLibrary::Atlas().rasterisedCount(), rasterised);

    // New text must cause exactly one more layout, but no rasterising, since its digits, comma and
    // letters are those already in the atlas.
    text->SetText("Best 54,321");  // the same glyphs in another order
    ui->BuildDrawList();
    EXPECT_EQ(text->layoutCount(), 2u);
    EXPECT_EQ(FontLibrary::Atlas().rasterisedCount(), rasterised);
}

// No font is chosen here, so the four characters draw only if the text finds a font that has them.
// Four quads show that none was dropped.
TEST_F(TextDrawing, ChineseTextDrawsWithTheFallbackFont) {
    Text* text = Ui::CreateText(root(), "Caption", "开始游戏", 40, {400, 60});
    ui->BuildDrawList();
    EXPECT_EQ(ui->drawList().triangleCount() / 2, 4u);
    EXPECT_EQ(ui->drawList().commands().back().texture.kind, UiTextureRef::Kind::GlyphAtlas);
    (void)text;
}

// Takes one text through three modes: wrapped in a 200-wide rectangle, unwrapped and too wide for
// it, then shrunk by best fit while still unwrapped, where a smaller size is the only way to fit
// the width.
TEST_F(TextDrawing, LongTextWrapsAtWordsAndBestFitShrinksIt) {
    Text* text = Ui::CreateText(root(), "Body", "Watch a short video to continue your climb", 32, {200, 400});
    ui->BuildDrawList();
    EXPECT_GE(text->lineCount(), 3u);
    EXPECT_LE(text->preferredHeight(), 400);
    // The rectangle spans x 170..370. The extra pixel on each side allows for glyph quads that
    // reach slightly past their advance.
    for (const UiDrawVertex& v : ui->drawList().vertices()) {
        EXPECT_GE(v.position.x, 170 - 1);
        EXPECT_LE(v.position.x, 370 + 1);
    }

    text->wrap = false;
    ui->BuildDrawList();
    EXPECT_EQ(text->lineCount(), 1u);
    EXPECT_GT(text->preferredWidth(), 200);

    text->bestFit = true;
    text->minSize = 8;
    text->maxSize = 32;
    RectOf(text->gameObject()).SetSizeDelta({200, 40});
    ui->BuildDrawList();
    EXPECT_LT(text->resolvedFontSize(), 32);
    EXPECT_LE(text->preferredWidth(), 200 + 0.5f);
}

// A word cut in the middle could still satisfy the height limit, so the line count is what catches
// it: two words have to give exactly two lines, which means the size must drop until the longer
// word fits in 130.
TEST_F(TextDrawing, BestFitShrinksAWordTooLongForTheLineRatherThanCuttingIt) {
    Text* text = Ui::CreateText(root(), "Link", "Mehr Nutzungsbedingungen", 20, {130, 56});
    text->bestFit = true;
    text->minSize = 6;
    text->maxSize = 20;
    ui->BuildDrawList();
    EXPECT_LT(text->resolvedFontSize(), 20);
    EXPECT_EQ(text->lineCount(), 2u) << "one line per word, neither cut";
    EXPECT_LE(text->preferredHeight(), 56 + 0.5f);
}

TEST_F(TextDrawing, BestFitKeepsTheLargestSizeWhenWrappedLinesFitAtIt) {
    // Lines that break right where a word or a Chinese character starts cut nothing.
    for (const char* body : {"Pull the plunger down and let go to launch the ball, then tap either half to flip.",
                             "向下拉动发射杆再松开即可发射弹珠。点击屏幕左半边或右半边来控制那一侧的挡板。"}) {
        SCOPED_TRACE(body);
        Text* text = Ui::CreateText(root(), "Help", body, 28, {300, 400});
        ui->BuildDrawList();
        // These two assertions establish the premise first: wrapped at 28 without best fit, the
        // text already fits. Best fit then has no reason to choose a smaller size, and any result
        // below 28 is an error.
        ASSERT_GE(text->lineCount(), 3u);
        ASSERT_LE(text->preferredHeight(), 400) << "the text fits at its largest size";
        text->bestFit = true;
        text->minSize = 10;
        text->maxSize = 28;
        ui->BuildDrawList();
        EXPECT_EQ(text->resolvedFontSize(), 28);
        // The destroyed text goes at the end of the frame, so the step is needed before the next
        // body is created, or both would be in the tree.
        GameObject::Destroy(&text->gameObject());
        Step();
    }
}

// Each case takes the smaller of the asked scale and the room in the rectangle. With a scale of
// 1.5 and room for 1.2, a text of 30 ends near 36 and not 45.
TEST_F(TextDrawing, TheTextScaleGrowsATextIntoTheRoomItsRectangleHasAndNeverBelowItsOwnSize) {
    const struct {
        const char* what;
        bool bestFit;
        float roomAt;  // the rectangle is as wide as the text at this many times its size; 0 leaves room to spare
        float scale;
        float grows;
    } cases[] = {
        {"at the normal scale nothing changes", false, 0, 1.0f, 1.0f},
        {"with room to spare it grows by the whole scale", false, 0, 1.5f, 1.5f},
        {"with room to spare it grows by a quarter", false, 0, 1.25f, 1.25f},
        {"it grows only as far as its rectangle has room", false, 1.2f, 1.5f, 1.2f},
        {"without room it keeps its own size", false, 1.0f, 1.5f, 1.0f},
        {"best fit grows its largest size", true, 0, 1.5f, 1.5f},
        {"best fit stops where its rectangle does", true, 1.2f, 1.5f, 1.2f},
    };
    constexpr int SIZE = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // `ui` outlives each round, so the scale of the previous case has to be undone before this
        // text is measured.
        ui->SetTextScale(1.0f);
        Text* text = Ui::CreateText(root(), "Caption", "Leaderboard", SIZE, {500, 200});
        text->wrap = false;
        if (c.roomAt > 0) {
            // Finds the rectangle's width by laying the text out at the enlarged size, 30 × 1.2 =
            // 36, and taking its preferred width plus half a pixel for rounding. The real size is
            // put back afterwards, so only the rectangle keeps the extra room.
            text->fontSize = static_cast<int>(std::lround(SIZE * c.roomAt));
            ui->BuildDrawList();
            RectOf(text->gameObject()).SetSizeDelta({text->preferredWidth() + 0.5f, 200});
            text->fontSize = SIZE;
        }
        text->bestFit = c.bestFit;
        text->minSize = 8;
        text->maxSize = SIZE;
        ui->SetTextScale(c.scale);
        ui->BuildDrawList();
        EXPECT_NEAR(text->resolvedFontSize(), SIZE * c.grows, 1.0f);
        EXPECT_TRUE(text->fits());
        GameObject::Destroy(&text->gameObject());
        Step();
    }
}

TEST_F(TextDrawing, AChangedTextScaleReachesEveryTextAtOnceAndWrapsWhereTheRectangleIsTallEnough) {
    Text* text = Ui::CreateText(root(), "Help", "Bigger text on every screen", 24, {400, 120});
    // Wrapping is off while measuring, so the preferred width is that of a single line. The
    // rectangle is then made 2 wider than this, which leaves one line at 24 and no room for one at
    // 36.
    text->wrap = false;
    ui->BuildDrawList();
    RectOf(text->gameObject()).SetSizeDelta({text->preferredWidth() + 2, 120});
    text->wrap = true;
    ui->BuildDrawList();
    const uint64_t layouts = text->layoutCount();
    EXPECT_EQ(text->lineCount(), 1u);

    ui->SetTextScale(1.5f);
    ui->BuildDrawList();
    // The text and its rectangle are untouched, so a layout cached on those alone would be stale.
    // At 24 × 1.5 = 36 the words no longer fit across, and the height of 120 lets them go onto a
    // second line instead of holding the size back.
    EXPECT_GT(text->layoutCount(), layouts) << "nothing but the scale changed";
    EXPECT_EQ(text->resolvedFontSize(), 36);
    EXPECT_EQ(text->lineCount(), 2u);
    EXPECT_TRUE(text->fits());

    ui->SetTextScale(1.0f);
    ui->BuildDrawList();
    EXPECT_EQ(text->resolvedFontSize(), 24);
    EXPECT_EQ(text->lineCount(), 1u);
}

// The set shares one growth factor, the smallest any active member has room for. "Customize" has
// room for 1.0, so "Play" stays at 30 although its rectangle would take 45.
TEST_F(TextDrawing, TextsOfASetGrowByTheLeastAnyOfThemHasRoomFor) {
    auto* group = root().AddComponent<TextSizeGroup>();
    // Each rectangle has room for its word at 1.5, 1.2 and 1.0 times its size.
    const struct {
        const char* word;
        int size;
        float roomAt;
    } members[] = {{"Play", 30, 1.5f}, {"Pinball", 24, 1.2f}, {"Customize", 20, 1.0f}};
    std::vector<Text*> texts;
    for (const auto& m : members) {
        // Each text is created at the size its rectangle should allow, here 45, 29 and 20 after
        // rounding, and measured there. Its real size is restored before it joins the group.
        Text* text = Ui::CreateText(root(), m.word, m.word, static_cast<int>(std::lround(m.size * m.roomAt)), {500, 200});
        text->wrap = false;
        ui->BuildDrawList();
        RectOf(text->gameObject()).SetSizeDelta({text->preferredWidth() + 0.5f, 200});
        text->fontSize = m.size;
        group->Add(*text);
        texts.push_back(text);
    }
    ui->SetTextScale(1.5f);
    Step();
    ui->BuildDrawList();
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->resolvedFontSize(), members[i].size) << members[i].word << " grows no more than the least of the set";
        EXPECT_TRUE(texts[i]->fits());
    }

    // With "Customize" inactive the least room is 1.2, so the others grow to about 36 and 29. The
    // tolerance of 1 covers the rounding of sizes.
    texts[2]->gameObject().SetActive(false);
    Step();
    ui->BuildDrawList();
    EXPECT_NEAR(texts[0]->resolvedFontSize(), 30 * 1.2f, 1.0f) << "a hidden member holds the others back no more";
    EXPECT_NEAR(texts[1]->resolvedFontSize(), 24 * 1.2f, 1.0f);
}

// Requests are clamped to 1.0..1.5, both ends included: 0.5 becomes 1.0 and 3.0 becomes 1.5, while
// 1.25 is kept as it is.
TEST(TextScale, StaysBetweenTheNormalSizeAndHalfAsLargeAgain) {
    UiSystem ui;
    const std::pair<float, float> cases[] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {1.25f, 1.25f}, {1.5f, 1.5f}, {3.0f, 1.5f}};
    for (const auto& [asked, kept] : cases) {
        ui.SetTextScale(asked);
        EXPECT_FLOAT_EQ(ui.textScale(), kept) << asked;
    }
}

// The text has fourteen characters and no spaces, so breaking at words alone would leave it on one
// line. At about 32 wide each, some three fit into 120.
TEST_F(TextDrawing, ChineseWrapsBetweenCharacters) {
    Text* text = Ui::CreateText(root(), "Body", "电池电量决定硬币的颜色和障碍", 32, {120, 400});
    ui->BuildDrawList();
    EXPECT_GE(text->lineCount(), 3u);
}

// The expected centres are the rectangle's edge plus or minus half the ink. Upper left gives x =
// 70 + 28 = 98 and y = 530 − 22 = 508.
TEST_F(TextDrawing, AlignmentPlacesLinesLeftCentreOrRight) {
    Text* text = Ui::CreateText(root(), "Label", "Go", 40, {400, 100});  // spans x 70..470
    const struct {
        TextAnchor anchor;
        float expectCentreX, expectCentreY;
    } cases[] = {{TextAnchor::UpperLeft, 70 + 28, 480 + 50 - 22},
                 {TextAnchor::MiddleCenter, 270, 480},
                 {TextAnchor::LowerRight, 470 - 28, 480 - 50 + 22}};
    for (const auto& c : cases) {
        text->alignment = c.anchor;
        ui->BuildDrawList();
        // The bounds start inside out, so the first vertex sets both of them.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const UiDrawVertex& v : ui->drawList().vertices()) {
            lo = glm::min(lo, Vec2(v.position));
            hi = glm::max(hi, Vec2(v.position));
        }
        // "Go" at 40 px is about 56 px wide and 30 px tall; its ink sits within a few pixels of these centres.
        EXPECT_NEAR((lo.x + hi.x) * 0.5f, c.expectCentreX, 6) << static_cast<int>(c.anchor);
        EXPECT_NEAR((lo.y + hi.y) * 0.5f, c.expectCentreY, 10) << static_cast<int>(c.anchor);
    }
}

// Vertices 0 to 3 belong to "a" and 4 to 7 to "b", since tags add no quads. The red tag has alpha
// 1, which is multiplied by the text's 0.5. The unclosed bold tag is hidden too, but with
// `richText` off all the tags become ordinary characters.
TEST_F(TextDrawing, ColourTagsColourTheirCharactersAndOtherTagsAreNotDrawn) {
    Text* text = Ui::CreateText(root(), "Rich", "a<color=#ff0000>b</color><b>c", 40, {400, 100});
    text->color = Color(1, 1, 1, 0.5f);
    EXPECT_EQ(text->VisibleText(), "abc");
    ui->BuildDrawList();
    const auto& v = ui->drawList().vertices();
    ASSERT_GE(v.size(), 8u);
    EXPECT_EQ(v[0].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(v[4].color, Color(1, 0, 0, 0.5f)) << "a tag colour keeps the text's alpha";

    text->richText = false;
    EXPECT_EQ(text->VisibleText(), "a<color=#ff0000>b</color><b>c");
}

TEST(RichText, ColourTagsTakeNamesAndEveryHexFormAndUnknownTagsShowOnlyTheirText) {
    // Lies outside the range of real colours, so it cannot be mistaken for one that was parsed.
    const Color none{-1, -1, -1, -1};
    // Short hex forms double each digit, so `#f80` is ff, 88, 00. A tag with an unknown colour is
    // hidden but changes nothing, leaving an enclosing red in force. Text that is not a complete
    // tag, such as `<3 x` or an unclosed `<color=red`, stays visible.
    const struct {
        const char* text;
        const char* visible;
        Color colourOfX;  // `none`: the text's own colour
    } cases[] = {
        {"Click <color=yellow>x</color> times", "Click x times", Color::FromBytes(255, 255, 0, 255)},
        {"<color=aqua>x</color>", "x", Color::FromBytes(0, 255, 255, 255)},
        {"<color=brown>x</color>", "x", Color::FromBytes(0xa5, 0x2a, 0x2a, 255)},
        {"<color=darkblue>x</color>", "x", Color::FromBytes(0, 0, 0xa0, 255)},
        {"<color=grey>x</color>", "x", Color::FromBytes(0x80, 0x80, 0x80, 255)},
        {"<color=lightblue>x</color>", "x", Color::FromBytes(0xad, 0xd8, 0xe6, 255)},
        {"<color=orange>x</color>", "x", Color::FromBytes(255, 0xa5, 0, 255)},
        {"<color=Teal>x</color>", "x", Color::FromBytes(0, 0x80, 0x80, 255)},
        {"<color=\"red\">x</color>", "x", Color::FromBytes(255, 0, 0, 255)},
        {"<color=#f80>x</color>", "x", Color::FromBytes(255, 0x88, 0, 255)},
        {"<color=#f808>x</color>", "x", Color::FromBytes(255, 0x88, 0, 0x88)},
        {"<color=#C7E2FD>x</color>", "x", Color::FromBytes(0xc7, 0xe2, 0xfd, 255)},
        {"<color=#C7E2FD80>x</color>", "x", Color::FromBytes(0xc7, 0xe2, 0xfd, 0x80)},
        {"<color=blue><color=white>x</color>y</color>", "xy", Color::FromBytes(255, 255, 255, 255)},
        {"<color=chartreuse>x</color>", "x", none},
        {"<color=#zz0000>x</color>", "x", none},
        {"<color=red><color=nothing>x</color></color>", "x", Color::FromBytes(255, 0, 0, 255)},
        {"<b>x</b> <size=40>y</size>", "x y", none},
        {"x</color>", "x", none},
        {"<3 x", "<3 x", none},
        {"1 < 2 x", "1 < 2 x", none},
        {"x <color=red", "x <color=red", none},
    };
    // Both vectors are reused without being cleared here, so `ParseRichText` has to start them
    // afresh on each call. Leftover runs would show up in `visible`.
    std::vector<Text::Run> runs;
    std::vector<Color> colours;
    for (const auto& c : cases) {
        Text::ParseRichText(c.text, true, runs, colours);
        std::string visible;
        Color colourOfX = none;
        for (const Text::Run& r : runs) {
            visible += static_cast<char>(r.codepoint);
            // A negative index means the character takes the text's own colour, which leaves
            // `none` in place. Each case holds a single visible "x", so one match settles it.
            if (r.codepoint == 'x' && r.colorIndex >= 0) colourOfX = colours[static_cast<size_t>(r.colorIndex)];
        }
        EXPECT_EQ(visible, c.visible) << c.text;
        EXPECT_EQ(colourOfX, c.colourOfX) << c.text;
    }
}

TEST(NumberFormat, GroupsThousandsAndRounds) {
    // 999.5 shows that rounding comes before grouping: it becomes 1000 and only then gains its
    // comma.
    const struct {
        double value;
        const char* n0;
        const char* zero;
    } cases[] = {
        {0, "0", "0"},     {25, "25", "25"}, {999.5, "1,000", "1000"}, {1234567, "1,234,567", "1234567"}, {-4321, "-4,321", "-4321"},
        {12.4, "12", "12"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatN0(c.value), c.n0);
        EXPECT_EQ(Format0(c.value), c.zero);
        EXPECT_EQ(FormatNumber(c.value, "n0"), c.n0);
    }
}

TEST(Utf8, BrokenSequencesBecomeReplacementCharacters) {
    // The three bytes carry 4, 0x38 and 0x2D, which join as 0x4000 + 0xE00 + 0x2D = 0x4E2D. In the
    // cut-off sequence each byte gives its own replacement character, and after an invalid byte
    // decoding resumes at the next one, so the "z" survives.
    EXPECT_EQ(DecodeUtf8("a\xE4\xB8\xAD"), (std::vector<uint32_t>{'a', 0x4E2D}));
    EXPECT_EQ(DecodeUtf8("\xE4\xB8"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xFFz"), (std::vector<uint32_t>{0xFFFD, 'z'}));
}

}  // namespace
}  // namespace zk::testing
