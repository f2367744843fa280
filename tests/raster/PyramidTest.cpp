/*
 * Tests how CGaussianPyramid builds, updates and selects its halved copies of an image. Small
 * images with known pixels go through BuildPyramid, and the levels are read back as flat vectors
 * and compared with sizes, filter sums worked by hand or a second pyramid built from scratch. The
 * update tests rest on one rule: after UpdatePyramid the levels must equal those of a full
 * rebuild. Refused images and level selection by scale are covered as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "raster/CGaussianPyramid.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

namespace {

// Suits navigators whose pixels convert to an integer, such as the 8-bit one; 32-bit pixels go
// through Read32.
template <class TNav, class TImage>
std::vector<uint32_t> Read(TImage* pImage)
{
    TNav nav(pImage);
    std::vector<uint32_t> v;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            v.push_back(uint32_t(nav.Row(y)[x]));
    return v;
}

std::vector<uint32_t> Read32(CImageBase* pImage)
{
    // The cast is unchecked, so the caller must pass a 32-bit image. Levels of a pyramid built
    // from a CImage qualify.
    CImNav nav(static_cast<CImage*>(pImage));
    std::vector<uint32_t> v;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            v.push_back(nav.Row(y)[x].m_nValue);
    return v;
}

// Opaque pixels that differ in every channel, with a few transparent ones.
void Pattern(CImage& image, int nSeed)
{
    // The seed changes only the alpha and the red channel. Transparent pixels keep a colour, so a
    // filter that let it leak into its neighbours would give different levels.
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const uint32_t a = (x + y + nSeed) % 7 == 0 ? 0 : 0xFF;
            nav.Row(y)[x] = CPixel(a << 24 | uint32_t((x * 37 + y * 11 + nSeed) & 0xFF) << 16 |
                                   uint32_t((x * 5 + y * 53) & 0xFF) << 8 | uint32_t((x * y * 7) & 0xFF));
        }
}

gCPoint LevelSize(const CGaussianPyramid& p, int i)
{
    CImageBase* pLevel = p.GetLevelImage(i);
    // No level has a size of -1, so a missing one fails the comparison instead of dereferencing
    // null.
    return pLevel ? gCPoint{pLevel->Width(), pLevel->Height()} : gCPoint{-1, -1};
}

} // namespace

TEST(Pyramid, LevelsHalveDownToOnePixel)
{
    struct Case {
        int32_t w, h;
        std::vector<gCPoint> sizes;
    };
    // Each side halves rounding up: 10, 5, 3, 2, 1. A 1 x 5 image still gets a 1 x 3 level but
    // nothing below it, and a single pixel gets none.
    const Case cases[] = {
        {10, 10, {{5, 5}, {3, 3}, {2, 2}, {1, 1}}},
        {1, 5, {{1, 3}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        CImage image(c.w, c.h);
        CGaussianPyramid pyramid;
        ASSERT_EQ(pyramid.BuildPyramid(&image), 0);
        ASSERT_EQ(pyramid.LevelCount(), int32_t(c.sizes.size())) << c.w << "x" << c.h;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(LevelSize(pyramid, int(i)).x, c.sizes[i].x);
            EXPECT_EQ(LevelSize(pyramid, int(i)).y, c.sizes[i].y);
        }
        EXPECT_EQ(pyramid.GetLevelImage(-1), nullptr);
        EXPECT_EQ(pyramid.GetLevelImage(pyramid.LevelCount()), nullptr);
    }
    CImage empty, compressed(40, 40);
    ASSERT_EQ(compressed.Compress(), 0);
    CGaussianPyramid pyramid;
    EXPECT_EQ(pyramid.BuildPyramid(&empty), kErrDamagedObject);
    // Makes sure the image really is compressed, so that the two refusals below are about that
    // state.
    ASSERT_TRUE(compressed.IsCompressed());
    EXPECT_EQ(pyramid.BuildPyramid(&compressed), kErrDamagedObject);
    EXPECT_EQ(pyramid.UpdatePyramid(&compressed, gCRect{0, 0, 4, 4}), kErrDamagedObject);
    // A null image is not an error, unlike an empty one.
    EXPECT_EQ(pyramid.BuildPyramid(nullptr), 0);
}

TEST(Pyramid, ConstantImageGivesConstantLevels)
{
    CImage image(13, 9);
    CImNav(&image).Fill(CPixel(0xFF4080C0u));
    CGaussianPyramid pyramid;
    ASSERT_EQ(pyramid.BuildPyramid(&image), 0);
    for (int i = 0; i < pyramid.LevelCount(); ++i)
        for (uint32_t v : Read32(pyramid.GetLevelImage(i))) {
            // Holds only if the weights add up to the whole, at the borders too, and if rounding
            // does not drift from one level to the next.
            ASSERT_EQ(v, 0xFF4080C0u) << "level " << i;
        }
}

TEST(Pyramid, EightBitFilterAndOddLastColumn)
{
    CImage8 image(5, 1);
    {
        CImNav8 nav(&image);
        const uint8_t v[5] = {10, 20, 30, 40, 50};
        for (int x = 0; x < 5; ++x)
            nav.Row(0)[x] = v[x];
    }
    CGaussianPyramid pyramid;
    // A width of 5 makes three output pixels, centred on columns 0, 2 and 4; the first and last
    // each lack a neighbour.
    ASSERT_EQ(pyramid.BuildPyramid(&image), 0);
    const auto level = Read<CImNav8>(static_cast<CImage8*>(pyramid.GetLevelImage(0)));
    ASSERT_EQ(level.size(), 3u);
    // Horizontal [1 2 1]/4 scaled to 16 bits, rows repeated vertically
    // (128 + 2 x 64 = 256), then the high byte.
    const auto expect = [](uint32_t l, uint32_t c, uint32_t r) { return (64 * (l + r) + 129 * c) * 256 >> 16; };
    // The missing left neighbour is replaced by the edge pixel itself: (64 x 30 + 129 x 10) / 256
    // = 12. The centre weight of 129 makes the sum 257, so that 255 becomes 65535, the largest
    // 16-bit value.
    EXPECT_EQ(level[0], expect(10, 10, 20));
    EXPECT_EQ(level[1], expect(20, 30, 40));
    // Past the row's end an 8-bit tap is 0: 129 p(w-1) + 64 p(w-2).
    EXPECT_EQ(level[2], expect(40, 50, 0));
}

TEST(Pyramid, TransparentNeighboursDoNotDarkenEdges)
{
    CImage image(8, 8);
    {
        CImNav nav(&image);
        nav.Fill(CPixel(0x00000000u));
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x)
                nav.Row(y)[x] = CPixel(0xFFFF0000u);
    }
    CGaussianPyramid pyramid;
    ASSERT_EQ(pyramid.BuildPyramid(&image), 0);
    for (uint32_t v : Read32(pyramid.GetLevelImage(0))) {
        // Pixels along the square's edge mix red with transparent black. Weighting by alpha must
        // leave them pure red with a lower alpha, where a plain average would darken them. With
        // alpha 0 the colour does not matter.
        if (v >> 24) {
            EXPECT_EQ(v & 0xFFFFFF, 0xFF0000u) << std::hex << v;
        }
    }
}

TEST(Pyramid, ChooseLevel)
{
    CImage image(64, 64);
    CGaussianPyramid pyramid;
    ASSERT_EQ(pyramid.BuildPyramid(&image), 0);
    // Level i has the scale 1 / 2^(i+1), and the choice is the smallest level still at least as
    // large as asked: 0.3 takes level 0 at 0.5, and 0.1 takes level 2 at 0.125. Above 0.5 no level
    // is large enough, hence -1; a tiny scale stops at the last level.
    const std::pair<float, int> cases[] = {{0.5f, 0}, {0.3f, 0}, {0.25f, 1}, {0.1f, 2}, {0.6f, -1}, {1.0f, -1},
                                           {1e-6f, pyramid.LevelCount() - 1}};
    for (auto [rScale, nLevel] : cases)
        EXPECT_EQ(pyramid.ChooseLevel(rScale), nLevel) << rScale;
    EXPECT_EQ(pyramid.ChooseLevelImage(0.25f), pyramid.GetLevelImage(1));
    EXPECT_EQ(pyramid.ChooseLevelImage(1.0f), nullptr);
}

TEST(Pyramid, UpdateTouchesOnlyTheChangedRectangleAndEqualsARebuild)
{
    CImage image(37, 23);
    Pattern(image, 0);
    CGaussianPyramid updated;
    ASSERT_EQ(updated.BuildPyramid(&image), 0);
    std::vector<std::vector<uint32_t>> before;
    for (int i = 0; i < updated.LevelCount(); ++i)
        before.push_back(Read32(updated.GetLevelImage(i)));

    CImage changed(37, 23);
    Pattern(changed, 3);
    const gCRect rc{9, 5, 20, 12};
    {
        // Only the rectangle is copied, so image differs from its earlier state nowhere else and
        // the rectangle passed to UpdatePyramid is truthful.
        CImNav from(&changed), to(&image);
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                to.Row(y)[x] = from.Row(y)[x];
    }
    ASSERT_EQ(updated.UpdatePyramid(&image, rc), 0);
    CGaussianPyramid rebuilt;
    ASSERT_EQ(rebuilt.BuildPyramid(&image), 0);
    ASSERT_EQ(updated.LevelCount(), rebuilt.LevelCount());

    // Level 0 pixel x reads source columns 2x - 2 .. 2x + 2: only those
    // within two pixels of the rectangle may change.
    const auto after = Read32(updated.GetLevelImage(0));
    const int32_t w0 = updated.GetLevelImage(0)->Width();
    for (size_t k = 0; k < after.size(); ++k) {
        const int x = int(k) % w0, y = int(k) / w0;
        // For this rectangle the test lets columns 4 to 10 and rows 2 to 6 of level 0 change;
        // right and bottom are exclusive.
        const bool fNear = 2 * x + 2 >= rc.left && 2 * x - 2 < rc.right && 2 * y + 2 >= rc.top && 2 * y - 2 < rc.bottom;
        if (!fNear) {
            EXPECT_EQ(after[k], before[0][k]) << x << "," << y;
        }
    }
    bool fAnyChanged = false;
    for (int i = 0; i < rebuilt.LevelCount(); ++i) {
        EXPECT_EQ(Read32(updated.GetLevelImage(i)), Read32(rebuilt.GetLevelImage(i))) << "level " << i;
        fAnyChanged |= Read32(updated.GetLevelImage(i)) != before[size_t(i)];
    }
    // Without this check the test would also pass if the edit had changed no level at all.
    EXPECT_TRUE(fAnyChanged);
    // Nothing to do for an empty or outside rectangle.
    EXPECT_EQ(updated.UpdatePyramid(&image, gCRect{50, 50, 60, 60}), 0);
    EXPECT_EQ(updated.UpdatePyramid(nullptr, rc), 0);
}

TEST(Pyramid, UpdateOfAResizedImageRebuilds)
{
    CImage image(20, 20);
    Pattern(image, 1);
    CGaussianPyramid pyramid;
    ASSERT_EQ(pyramid.BuildPyramid(&image), 0);
    CImage larger(50, 30);
    Pattern(larger, 2);
    // The levels no longer fit the new size, so the small rectangle cannot limit the work: all of
    // them have to be built again.
    ASSERT_EQ(pyramid.UpdatePyramid(&larger, gCRect{0, 0, 4, 4}), 0);
    CGaussianPyramid rebuilt;
    ASSERT_EQ(rebuilt.BuildPyramid(&larger), 0);
    ASSERT_EQ(pyramid.LevelCount(), rebuilt.LevelCount());
    EXPECT_EQ(LevelSize(pyramid, 0).x, 25);
    for (int i = 0; i < rebuilt.LevelCount(); ++i)
        EXPECT_EQ(Read32(pyramid.GetLevelImage(i)), Read32(rebuilt.GetLevelImage(i))) << "level " << i;
}

TEST(Pyramid, MakeLevelRejectsImagesThatDoNotBelongTogether)
{
    // The accepted set: the level is half the source rounded up, and the buffer is one pixel wider
    // than the source and as high as the level.
    CImage source(10, 10), level(5, 5), buffer(11, 5), wrongSize(4, 5);
    CImage8 level8(5, 5);
    CGaussianPyramid pyramid;
    EXPECT_EQ(pyramid.MakeLevel(&source, &level, &buffer), 0);
    EXPECT_EQ(pyramid.MakeLevel(&source, &level8, &buffer), kErrBadParam);
    EXPECT_EQ(pyramid.MakeLevel(&source, &wrongSize, &buffer), kErrBadParam);
    CImage empty;
    // An empty level is reported as a lack of memory, not as a bad parameter.
    EXPECT_EQ(pyramid.MakeLevel(&source, &empty, &buffer), kErrOutOfMemory);
}

TEST(Pyramid, EightBitImagesOfEveryWidthBuildTheirLevels)
{
    // The row buffer holds 16-bit words in rows of bytes: every width, even
    // and odd, builds its levels with its words where they belong (the
    // sanitizers watch the alignment).
    for (int32_t nWidth = 2; nWidth <= 9; ++nWidth) {
        CImage8 image(nWidth, 6);
        CImNav8(&image).Fill(77);
        CGaussianPyramid pyramid;
        ASSERT_EQ(pyramid.BuildPyramid(&image), 0) << nWidth;
        EXPECT_EQ(LevelSize(pyramid, 0).x, (nWidth + 1) / 2) << nWidth;
        EXPECT_EQ(LevelSize(pyramid, 0).y, 3) << nWidth;
    }
}
