/*
 * Judges the item pictures of IconMaker by their pixels, drawn with real GL offscreen. Measure
 * reduces a picture's alpha to coverage, centre and edge, and Difference reduces two pictures to
 * one number, so the tests can use tolerances instead of stored images. Photo gives the bare item,
 * For the framed icon and Turning a series of frames. Forget drops the pictures held in memory,
 * which lets a test act out a new start that has only the disk. The last fixture adds no renderer
 * and expects no pictures at all.
 */
#include "customisation/IconMaker.h"
#include "customisation/ItemIcon.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/customisation/characters/CharacterSupport.h"
#include "tests/support/Offscreen.h"

#include <cmath>
#include <filesystem>

namespace zk::testing {
namespace {

/// What an icon's alpha says about its picture.
struct Coverage {
    // The sum of alpha over the number of pixels, so a half-transparent pixel counts as half.
    double share = 0;  // of the pixels, the part the picture covers
    // Stays at (0, 0) when no pixel has an alpha above 0.1.
    Vec2 centre{0};    // of the covered pixels' box, in 0..1 of the side
    // Turns false once a pixel in the two outermost rows or columns has an alpha above 0.02.
    bool clearEdge = true;
};

Coverage Measure(const Texture& t) {
    Coverage c;
    // The box starts inside out, so the first covered pixel sets all four sides. An x1 still at -1
    // afterwards means that nothing was covered.
    int x0 = t.width(), y0 = t.height(), x1 = -1, y1 = -1;
    double covered = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const float a = t.GetPixel(x, y).a;
            covered += a;
            // The edge is tested before faint pixels are skipped, so a weak spill with an alpha of
            // 0.05 at the border is noticed although it does not widen the box.
            const bool edge = x < 2 || y < 2 || x >= t.width() - 2 || y >= t.height() - 2;
            if (edge && a > 0.02f) c.clearEdge = false;
            if (a <= 0.1f) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    c.share = covered / (static_cast<double>(t.width()) * t.height());
    // x1 and y1 are the last covered pixels, hence the + 1: a box from 0 to 63 in a picture 64
    // wide gives 64 * 0.5 / 64 = 0.5, the exact middle.
    if (x1 >= 0) c.centre = Vec2((x0 + x1 + 1) * 0.5f / t.width(), (y0 + y1 + 1) * 0.5f / t.height());
    return c;
}

/// The mean difference of two pictures of one size, colour and alpha alike.
double Difference(const Texture& a, const Texture& b) {
    // The four channel differences are added, not averaged: opaque red against opaque blue counts
    // 2 for each pixel. Both pictures must have the same size, since the loops run over the first
    // one's.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) + std::fabs(p.a - q.a);
        }
    return sum / (static_cast<double>(a.width()) * a.height());
}

/// The shipped roster and looks, photographed with real GL offscreen.
class IconPictures : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // Pictures and render settings belong to no single test, so both are reset before the
        // renderer is added and again in TearDown.
        IconMaker::Forget();
        RenderSettings::Reset();
        render = AddOffscreenRenderer(engine(), 64, 64);
        ASSERT_TRUE(render->drawing()) << NEEDS_OFFSCREEN_GL;
        MakeManager();
    }
    void TearDown() override {
        IconMaker::Forget();
        RenderSettings::Reset();
        CharacterTest::TearDown();
    }
    RenderSystem* render = nullptr;
};

TEST_F(IconPictures, EveryKindOfItemIsPicturedWholeOnAClearGround) {
    struct Case {
        const char* id;
        // An accessory is framed on itself with its wearer round it, so only the other kinds are fitted by their pixels.
        bool fittedAndCentred;
    };
    const Case cases[] = {{"C_000001", true}, {"S_000001", true}, {"A_000008", false}, {"T_000001", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::shared_ptr<Texture> photo = IconMaker::Photo(Reward(c.id));
        ASSERT_TRUE(photo);
        ASSERT_EQ(photo->width(), IconMaker::ICON_SIZE);
        const Coverage cover = Measure(*photo);
        EXPECT_GT(cover.share, 0.08) << "the item fills too little of its picture";
        EXPECT_TRUE(cover.clearEdge) << "the picture reaches its edge, so the frame would cut it";
        if (c.fittedAndCentred) {
            EXPECT_NEAR(cover.centre.x, 0.5f, 0.03f);
            EXPECT_NEAR(cover.centre.y, 0.5f, 0.03f);
        }
        // The same item now comes with its frame, which fills nearly the whole square; the bare
        // photo above only had to cover more than 0.08.
        const std::shared_ptr<Texture> icon = IconMaker::For(Reward(c.id));
        ASSERT_TRUE(icon);
        EXPECT_GT(Measure(*icon).share, 0.9) << "the rarity frame covers the icon's square but its rounded corners";
    }
}

TEST_F(IconPictures, DifferentItemsLookDifferentAndASecondRequestGetsTheKeptPicture) {
    // Counted before the first picture is taken, so that a model or camera left in the scene shows
    // up as an extra root.
    const size_t rootsBefore = scene().roots().size();
    const std::shared_ptr<Texture> ice = IconMaker::For(Reward("S_000001"));
    const std::shared_ptr<Texture> darkFire = IconMaker::For(Reward("S_000002"));
    const std::shared_ptr<Texture> cube = IconMaker::For(Reward("C_000001"));
    ASSERT_TRUE(ice && darkFire && cube);
    EXPECT_GT(Difference(*ice, *darkFire), 0.05) << "two skins of one character";
    EXPECT_GT(Difference(*ice, *cube), 0.05) << "a skin and another character";
    // This compares pointers: the second request must return the very same texture, not an equal
    // one drawn again.
    EXPECT_EQ(IconMaker::For(Reward("S_000001")), ice);
    Step();
    EXPECT_EQ(scene().roots().size(), rootsBefore) << "the photographed models and their camera stay behind";
}

TEST_F(IconPictures, PhotographingALockedCharacterLeavesItsSharedLookGrey) {
    CharacterRig* rig = nullptr;
    GameObject* carousel = manager->GenerateCharacterGameObject(CharacterReward("C_000001"), rig);
    ASSERT_TRUE(carousel && rig && rig->baseMat);
    // The shader is noted before the picture is taken. The carousel model shares its material with
    // other models of that look, so a shader changed for the photo and not put back would show
    // here.
    const std::string locked = rig->baseMat->shaderName();
    ASSERT_TRUE(IconMaker::For(Reward("C_000001")));
    EXPECT_EQ(rig->baseMat->shaderName(), locked);
}

TEST_F(IconPictures, ATurningItemKeepsItsSizeAndPlaceWhileItsPicturesChange) {
    const auto& frames = IconMaker::Turning(Reward("C_000001"));
    ASSERT_EQ(frames.size(), static_cast<size_t>(IconMaker::TURNING_FRAMES));
    // Equal addresses mean that the second call returns the kept list instead of building another.
    EXPECT_EQ(&IconMaker::Turning(Reward("C_000001")), &frames);
    const Coverage front = Measure(*frames[0]);
    // Frames 6 and 12 are compared with frame 0, so TURNING_FRAMES must stay above 12 for these
    // indices to exist.
    for (const size_t i : {size_t{6}, size_t{12}}) {
        SCOPED_TRACE(i);
        EXPECT_GT(Difference(*frames[0], *frames[i]), 0.01);
        const Coverage turned = Measure(*frames[i]);
        EXPECT_TRUE(turned.clearEdge);
        // Only the vertical centre is compared, since a turning model may well shift its outline
        // sideways.
        EXPECT_NEAR(turned.centre.y, front.centre.y, 0.05f) << "the model hops as it turns";
    }
}

TEST_F(IconPictures, ANextStartReadsThePictureKeptOnDiskAndDrawsADamagedOneAgain) {
    // Pictures of looks an older version had are cleared away when the first new one is kept.
    const std::filesystem::path stale = std::filesystem::path(JoinPath(Application::persistentDataPath(), "icons")) / "0123stale";
    std::filesystem::create_directories(stale);
    const std::shared_ptr<Texture> drawn = IconMaker::Photo(Reward("C_000001"));
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(std::filesystem::exists(stale));
    std::string kept;
    std::error_code ec;
    // The error_code overloads report failure through ec instead of throwing, and the loop ends on
    // the first error. If several names contain the id, the last one found is kept.
    for (std::filesystem::recursive_directory_iterator it(JoinPath(Application::persistentDataPath(), "icons"), ec), end;
         !ec && it != end; it.increment(ec))
        if (it->path().filename().string().find("C_000001") != std::string::npos) kept = it->path().string();
    ASSERT_FALSE(kept.empty()) << "the picture is not kept on disk";
    // ASSERT_TRUE needs a function returning void, which this lambda is. A failure in it leaves
    // the lambda only, not the test.
    const auto write = [&kept](const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(WriteFileAtomic(kept, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    };

    // A plain red square is nothing the renderer would draw for this item. Getting it back after
    // Forget proves that the file was read.
    auto marked = Texture::Create(IconMaker::ICON_SIZE, IconMaker::ICON_SIZE);
    marked->Fill(Color(1, 0, 0, 1));
    write(marked->EncodePng());
    IconMaker::Forget();
    const std::shared_ptr<Texture> read = IconMaker::Photo(Reward("C_000001"));
    ASSERT_TRUE(read);
    EXPECT_LT(Difference(*read, *marked), 0.01) << "the next start draws instead of reading what was kept";

    // These nine bytes are no PNG, so reading must fail and the item must be drawn again, matching
    // the first picture within 0.01.
    write({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    IconMaker::Forget();
    const std::shared_ptr<Texture> again = IconMaker::Photo(Reward("C_000001"));
    ASSERT_TRUE(again);
    EXPECT_LT(Difference(*again, *drawn), 0.01);
}

/// No GPU renderer: the icons are left to the callers' own tiles.
class IconsWithoutGpu : public CharacterTest {};

TEST_F(IconsWithoutGpu, TheItemKeepsItsTintedTileWithItsInitials) {
    // Empties the memory first, so that a picture kept earlier cannot answer the request below.
    IconMaker::Forget();
    EXPECT_FALSE(IconMaker::For(Reward("C_000001")));
    EXPECT_TRUE(IconMaker::Turning(Reward("C_000001")).empty());
    GameObject* holder = Create("Holder");
    Image* image = ItemIcon::Create(*holder, "Icon", Vec2(100, 100));
    ItemIcon::Apply(image, ItemIcon::CaptionOf(image), Reward("C_000001"));
    // With no picture to show, the image has no sprite, takes the tint derived from the reward's
    // icon and shows a caption that is not empty.
    EXPECT_FALSE(image->sprite);
    EXPECT_EQ(image->color, ItemIcon::TintOf(Reward("C_000001").icon));
    EXPECT_FALSE(std::string(ItemIcon::CaptionOf(image)->text()).empty());
}

}  // namespace
}  // namespace zk::testing
