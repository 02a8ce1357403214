/*
 * Checks the data side of rendering, where results come back as values, bytes or command lists
 * instead of screen pixels. Material and texture tests write through one call and read through
 * another, so both must use the same stored state, and bulk texture writes are compared with a
 * picture built pixel by pixel. File round trips go through the fixture's data directory. Rejected
 * input is noticed through a LogCapture that has to exist before the failing call. Fog settings
 * are static, so their test resets them before and after use.
 */
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/UiBatch.h"
#include "tests/support/EngineTest.h"

#include <fstream>

namespace zk {
namespace {

TEST(MaterialTest, NamedPropertiesKeepTheirValuesAndHaveSensibleDefaults) {
    auto m = Material::Create("Standard", Color(1, 0, 0));
    EXPECT_EQ(m->color(), Color(1, 0, 0));
    EXPECT_EQ(m->GetColor("_Color"), Color(1, 0, 0));
    // A colour that was not set reads as Clear, so a caller who must tell "unset" from "set to
    // clear" asks HasColor, as the next line does for another name.
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::Clear());
    EXPECT_FALSE(m->HasColor("_MaskColor"));
    m->SetColor("_MaskColor", Color(0.1f, 0.2f, 0.3f));
    // The second write to the same name must replace the first value, not be kept beside it.
    m->SetColor("_MaskColor", Color(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(m->GetColor("_MaskColor"), Color(0.4f, 0.5f, 0.6f));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.0f);
    m->SetFloat("_Glossiness", 0.7f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.7f);
    m->SetTextureOffset("_MainTex", {0.25f, 0.5f});
    // The named accessors and the mainTexture shortcuts reach one stored value: an offset written
    // as "_MainTex" is read here without a name.
    EXPECT_EQ(m->mainTextureOffset(), Vec2(0.25f, 0.5f));
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vec2(0.25f, 0.5f));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), Vec2(1, 1));
    m->SetShader("Greyscale");
    EXPECT_EQ(m->shaderName(), "Greyscale");
    EXPECT_EQ(m->color(), Color(1, 0, 0)) << "switching shaders keeps the properties";
}

class RendererMaterials : public testing::EngineTest {};

TEST_F(RendererMaterials, OwnMaterialIsACopySharedMaterialChangesEveryUser) {
    auto shared = Material::Create("Standard", Color(0, 1, 0));
    auto* a = Create("A")->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Box()), shared);
    auto* b = Create("B")->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Box()), shared);
    // The first material() call gives A its own copy and puts it in A's slot, which is why
    // sharedMaterial() on A returns the red copy further down.
    a->material()->SetColor(Color(1, 0, 0));
    EXPECT_EQ(shared->color(), Color(0, 1, 0));
    EXPECT_EQ(a->material(), a->material()) << "the copy is made once";
    // Changed after the split on purpose: B still points at the shared material and turns blue,
    // while A's copy stays red.
    shared->SetColor(Color(0, 0, 1));
    EXPECT_EQ(b->sharedMaterial()->color(), Color(0, 0, 1));
    EXPECT_EQ(a->sharedMaterial()->color(), Color(1, 0, 0));
    // Colour tweens drive the renderer's own material.
    b->SetTweenColor(Color(1, 1, 0));
    // Still blue although B was tweened to yellow, so the tween wrote to a copy made for B.
    EXPECT_EQ(shared->color(), Color(0, 0, 1));
    EXPECT_EQ(b->tweenColor(), Color(1, 1, 0));
}

TEST(TextureTest, UpdateRectWritesRowsBottomUpAndClipsAtTheEdges) {
    Texture t(4, 4, TextureFormat::Alpha8);
    // A new texture counts as dirty in all its rows; without this reset the dirty range below
    // would start at row 0.
    t.ClearDirty();
    const uint8_t block[9] = {10, 11, 12, 20, 21, 22, 30, 31, 32};
    // Columns 2 and 3 and rows 2 and 3 are all that fits of the 3x3 block. Clipping must still
    // step through the source by its full width of 3, so the second row starts at 20, not at 12.
    t.UpdateRect(2, 2, 3, 3, block);  // hangs over the top-right corner
    // Pixels are stored by row from the bottom, at y * width + x: column 2 of row 2 is index 10.
    EXPECT_EQ(t.pixels()[2 * 4 + 2], 10);
    EXPECT_EQ(t.pixels()[2 * 4 + 3], 11);
    EXPECT_EQ(t.pixels()[3 * 4 + 2], 20);
    EXPECT_EQ(t.pixels()[3 * 4 + 3], 21);
    EXPECT_EQ(t.pixels()[1 * 4 + 2], 0);
    EXPECT_EQ(t.dirtyMinRow(), 2);
    EXPECT_EQ(t.dirtyMaxRow(), 3);
    EXPECT_NEAR(t.GetPixel(3, 3).a, 21 / 255.0f, 1e-6f);
    EXPECT_EQ(t.GetPixel(3, 3).r, 1.0f) << "alpha textures read as white";
    // Reading outside the texture gives Clear instead of touching memory past the pixels.
    EXPECT_EQ(t.GetPixel(9, 9), Color::Clear());
}

TEST(TextureTest, PixelsOfTheWrongSizeAreRejectedWithALogLine) {
    Texture t(2, 2);
    LogCapture log;
    // Three bytes cannot fill four pixels even at one byte each, so the call must refuse them and
    // leave the texture as it was.
    const uint8_t few[3] = {1, 2, 3};
    EXPECT_FALSE(t.SetPixels(few, sizeof few));
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
}

class TextureFiles : public testing::EngineTest {};

TEST_F(TextureFiles, PngKeepsEveryPixelAndTheRightWayUp) {
    Texture t(3, 2);
    // Two different corners on a texture that is not square: a picture flipped or mirrored on its
    // way through the file would put these colours elsewhere.
    t.SetPixel(0, 0, Color(1, 0, 0, 1));     // bottom-left
    t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));  // top-right
    const std::string path = dataDir() + "/t.png";
    ASSERT_TRUE(t.SavePng(path));
    auto back = Texture::Load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    // PNG is lossless, so the stored bytes are compared exactly, the half-transparent corner
    // included.
    EXPECT_EQ(back->pixels(), t.pixels());
}

TEST_F(TextureFiles, JpegEncodesCloseToTheOriginal) {
    Texture t(16, 16);
    // One flat colour leaves JPEG no edges to smear, so a decoded pixel can be held to within
    // 0.03, about 8 steps of 255.
    t.Fill(Color(0.2f, 0.6f, 0.9f));
    const std::vector<uint8_t> jpg = t.EncodeJpg(95);
    ASSERT_GT(jpg.size(), 100u);
    // A JPEG stream begins with the start-of-image marker FF D8.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    auto back = Texture::Decode(jpg);
    ASSERT_TRUE(back);
    const Color c = back->GetPixel(8, 8);
    EXPECT_NEAR(c.g, 0.6f, 0.03f);
    EXPECT_NEAR(c.b, 0.9f, 0.03f);
    EXPECT_TRUE(t.SaveJpg(dataDir() + "/t.jpg"));
}

TEST(TextureTest, RectangleFillsMatchSettingEachPixelAndClipToTheTexture) {
    const Color c(0.25f, 0.5f, 0.75f, 1.0f);
    for (const TextureFormat format : {TextureFormat::RGBA8, TextureFormat::Alpha8}) {
        Texture filled(7, 5, format), expected(7, 5, format);
        // Starting at column -2 with width 5 leaves columns 0 to 2; starting at row 3 with height
        // 9 leaves rows 3 and 4. The loops below set just those pixels.
        filled.FillRect(-2, 3, 5, 9, c);
        for (int y = 3; y < 5; ++y)
            for (int x = 0; x < 3; ++x) expected.SetPixel(x, y, c);
        EXPECT_EQ(filled.pixels(), expected.pixels());
        EXPECT_EQ(filled.dirtyMinRow(), 0);  // a new texture is dirty whole
        filled.ClearDirty();
        filled.FillRect(1, 1, 2, 1, c);
        EXPECT_EQ(filled.dirtyMinRow(), 1);
        EXPECT_EQ(filled.dirtyMaxRow(), 1);
    }
}

TEST(TextureTest, NearestCopiesMatchSamplingEachPixel) {
    Texture source(6, 4);
    // Red encodes the column and green the row, so no two source pixels are alike and a sample
    // taken one pixel off shows up.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) source.SetPixel(x, y, Color(x / 5.0f, y / 3.0f, 0.5f, 0.5f));
    struct Case {
        int sx, sy, sw, sh, dx, dy, dw, dh;
    };
    const Case cases[] = {
        {0, 0, 6, 4, 0, 0, 6, 4},    // one to one
        {1, 0, 4, 4, 2, 1, 9, 7},    // enlarged, cut off at the top and the right
        {0, 0, 6, 4, -3, -1, 3, 2},  // shrunk, mostly off the bottom-left
        {2, 1, 3, 3, 1, 1, 5, 5},    // a centre crop
    };
    for (const Case& k : cases) {
        for (const bool opaque : {false, true}) {
            Texture copied(8, 6), expected(8, 6);
            copied.CopyNearest(source, k.sx, k.sy, k.sw, k.sh, k.dx, k.dy, k.dw, k.dh, opaque);
            // The loop visits the part of the target rectangle that lies on the 8x6 texture, which
            // also keeps x - dx and y - dy from going negative.
            for (int y = std::max(0, k.dy); y < std::min(6, k.dy + k.dh); ++y)
                for (int x = std::max(0, k.dx); x < std::min(8, k.dx + k.dw); ++x) {
                    // Nearest sampling in whole numbers, rounding down. In the enlarged case
                    // column 7 reads source column 1 + (7 - 2) * 4 / 9 = 3.
                    Color c = source.GetPixel(k.sx + (x - k.dx) * k.sw / k.dw, k.sy + (y - k.dy) * k.sh / k.dh);
                    if (opaque) c.a = 1.0f;
                    expected.SetPixel(x, y, c);
                }
            EXPECT_EQ(copied.pixels(), expected.pixels()) << "copy onto " << k.dx << "," << k.dy << " " << k.dw << "x" << k.dh;
        }
    }
    LogCapture log;
    Texture mask(4, 4, TextureFormat::Alpha8);
    // A colour source cannot be copied into an Alpha8 target: the mask stays all zero and one line
    // is logged.
    mask.CopyNearest(source, 0, 0, 6, 4, 0, 0, 4, 4, false);
    EXPECT_EQ(mask.pixels(), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(TextureFiles, DamagedOrMissingFilesGiveNullAndALogLine) {
    const std::string path = dataDir() + "/broken.png";
    // The start looks like a PNG signature and the rest does not follow it. The temporary stream
    // closes at the end of the statement, so the text is in the file before Load opens it.
    std::ofstream(path) << "\x89PNG not really";
    LogCapture log;
    EXPECT_FALSE(Texture::Load(path));
    EXPECT_FALSE(Texture::Load(dataDir() + "/missing.png"));
    EXPECT_FALSE(Texture::Decode({}));
    EXPECT_GE(log.lines().size(), 3u);
}

TEST(UiBatchTest, NeighboursWithTheSameStateShareACommandAndOrdersSort) {
    UiBatch batch;
    Texture atlas(4, 4);
    const Rect clip{0, 0, 10, 10};
    batch.AddRect({0, 0, 1, 1}, Color::White(), &atlas, {0, 0}, {1, 1}, nullptr, 2);
    batch.AddRect({1, 0, 1, 1}, Color::White(), &atlas, {0, 0}, {1, 1}, nullptr, 2);
    batch.AddRect({2, 0, 1, 1}, Color::White(), &atlas, {0, 0}, {1, 1}, &clip, 2);
    // Differs from the others in both texture and order. The first two rectangles merge, the third
    // is split off by its clip, and so three commands remain.
    batch.AddRect({3, 0, 1, 1}, Color::White(), nullptr, {0, 0}, {1, 1}, nullptr, 0);
    ASSERT_EQ(batch.commands().size(), 3u);
    // Two quads of two triangles each: 2 * 6 = 12 indices.
    EXPECT_EQ(batch.commands()[0].indexCount, 12u);
    const auto& sorted = batch.SortedCommands();
    // Order 0 moves to the front although it was added last; the two commands of order 2 keep the
    // sequence in which they were added.
    EXPECT_EQ(sorted[0].texture, nullptr);
    EXPECT_EQ(sorted[1].indexCount, 12u);
    EXPECT_TRUE(sorted[2].clipped);
    batch.Clear();
    EXPECT_TRUE(batch.commands().empty());
    EXPECT_TRUE(batch.vertices().empty());
}

TEST(UiBatchTest, TrianglesWithBadIndicesDropOnlyTheBrokenTriangle) {
    UiBatch batch;
    const UiVertex v[3] = {
        {{0, 0, 0}, {0, 0}, Color::White()}, {{1, 0, 0}, {1, 0}, Color::White()}, {{0, 1, 0}, {0, 1}, Color::White()}};
    // The second triangle names vertex 7 of a three-vertex list; dropping it leaves the three
    // indices of the first.
    const uint32_t indices[] = {0, 1, 2, 0, 7, 2};
    batch.AddTriangles(v, indices, nullptr, nullptr, 0);
    ASSERT_EQ(batch.commands().size(), 1u);
    EXPECT_EQ(batch.commands()[0].indexCount, 3u);
}

TEST(FogTest, LinearFogFadesBetweenStartAndEnd) {
    RenderSettings::Reset();
    RenderSettings::SetFogStartDistance(10);
    RenderSettings::SetFogEndDistance(20);
    // A factor of 1 means the object's own colour in full, and with fog off that holds even past
    // the end distance.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(30), 1.0f) << "fog off";
    RenderSettings::SetFog(true);
    struct Case {
        float distance, factor;
    };
    // Between the distances the factor is (end - distance) / (end - start), so 15 gives 5 / 10 =
    // 0.5; outside them it is held at 1 or 0.
    for (const Case& c : {Case{0, 1}, Case{10, 1}, Case{15, 0.5f}, Case{20, 0}, Case{50, 0}})
        EXPECT_FLOAT_EQ(RenderSettings::FogFactor(c.distance), c.factor) << c.distance;
    RenderSettings::Reset();
}

}  // namespace
}  // namespace zk
