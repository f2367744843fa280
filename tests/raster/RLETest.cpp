/*
 * Checks the run-length forms of pixel and byte images: what CreateFromImage lays down, and what
 * the readers give back. Most tests fill an image and compress it, then place m_pCur with
 * StartRLE, step it with NextPixel and compare with the plain image. A compressed block holds a
 * row table, the runs row by row and one end mark. ReadError reports damage met while reading, so
 * a walk judged on its own starts with ResetReadError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RLETestKit.h"
#include "base/gBlerp.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CRLE.h"
#include "raster/CRLE8.h"
#include "raster/CRLEInterp.h"

using namespace rletest;

namespace {

// Two overloads bring a pixel and a byte to the same type, so that ExpectReadsAsPlain can compare
// either kind of image with one template.
uint32_t Raw(CPixel px) { return px.m_nValue; }
uint32_t Raw(uint8_t v) { return v; }

void FillOne(CImage& image, uint32_t v) { CImNav(&image).Fill(CPixel(v)); }

// The words from row y's first header on.
std::vector<uint32_t> RowWords(const CRLE& rle, int32_t y, size_t n)
{
    // A row table entry is an index counted from the start of the block, not from the end of the
    // table. Nothing is checked here: the form must be compressed and n must stay inside the
    // block.
    const uint32_t* p = rle.m_pData + rle.m_pData[y];
    return std::vector<uint32_t>(p, p + n);
}

// Every pixel read through StartRLE and NextPixel equals the plain image,
// and reading on past the last pixel of each row stays within the block.
template <class TRLE, class TNav>
void ExpectReadsAsPlain(TRLE& rle, const TNav& nav)
{
    rle.ResetReadError();
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        ASSERT_EQ(rle.StartRLE(0, y), 0);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            ASSERT_EQ(uint32_t(*rle.m_pCur), Raw(nav.Row(y)[x])) << x << "," << y;
            // Also called after the last column. In the last row that step arrives at the end
            // mark, which must not count as an error there, although the same mark inside a row
            // does.
            rle.NextPixel();
        }
    }
    EXPECT_EQ(rle.ReadError(), 0);
}

} // namespace

TEST(RLETest, WordCountsAndRunLayout)
{
    CImage square(9, 9);
    FillOne(square, 0xFF102030);
    CRLE rle;
    // 9 table words, 9 rows of one repeat run at 2 words (count, value) and 1 end mark: 9 + 18 + 1
    // = 28. The first row therefore starts at index 9, and row 8 is followed by the 0.
    EXPECT_EQ(rle.TestCompression(&square), 28);
    ASSERT_EQ(rle.CreateFromImage(&square), 0);
    EXPECT_EQ(rle.m_fCompressed, 1u);
    ASSERT_EQ(rle.m_nCount, 28u);
    EXPECT_EQ(rle.m_pData[0], 9u);
    EXPECT_EQ(RowWords(rle, 8, 3), (std::vector<uint32_t>{9, 0xFF102030, 0}));

    CImage narrow(8, 100);
    FillOne(narrow, 0xFF102030);
    // Runs would need only 100 + 200 + 1 = 301 words here, yet the 8-pixel-wide image is kept
    // plain at 8 * 100 = 800 words.
    EXPECT_EQ(rle.TestCompression(&narrow), 800);
    ASSERT_EQ(rle.CreateFromImage(&narrow), 0);
    EXPECT_EQ(rle.m_fCompressed, 0u);
    EXPECT_EQ(rle.m_nCount, 800u);

    // A B C C C D D D D: a literal run keeps the first of a following equal
    // pair; transparent pixels of any colour share one repeat run.
    const uint32_t A = 0xFF0000AA, B = 0xFF0000BB, C = 0xFF0000CC, D = 0xFF0000DD;
    CImage row(9, 9);
    FillOne(row, 0x00123456);
    CImNav nav(&row);
    const uint32_t aRow[9] = {A, B, C, C, C, D, D, D, D};
    for (int x = 0; x < 9; ++x)
        nav.Row(0)[x] = CPixel(aRow[x]);
    nav.Row(1)[4] = CPixel(0x00FFFFFF);
    ASSERT_EQ(rle.CreateFromImage(nav), 0);
    // The top bit marks a literal run, so 0x80000003 announces three separate pixels. C occurs
    // three times: one closes the literal run and the other two form the repeat run. 3 + 2 + 4
    // gives the 9 columns.
    EXPECT_EQ(RowWords(rle, 0, 8), (std::vector<uint32_t>{0x80000003, A, B, C, 2, C, 4, D}));
    // Pixel 4 had another colour with alpha 0. It joins the run and reads back as 0x00123456, so
    // colour under zero alpha is not preserved.
    EXPECT_EQ(RowWords(rle, 1, 2), (std::vector<uint32_t>{9, 0x00123456}));
}

TEST(RLETest, ByteRunsStopAt126AndChannelsAreChosen)
{
    CImage8 wide(300, 9);
    CImNav8(&wide).Fill(7);
    CRLE8 rle;
    ASSERT_EQ(rle.CreateFromImage(&wide), 0);
    ASSERT_EQ(rle.m_fCompressed, 1u);
    // Here the count is in bytes. The table takes 9 * 4 = 36, each row splits 300 into 126 + 126 +
    // 48, which is three pairs or 6 bytes, and the end mark adds 1.
    EXPECT_EQ(rle.m_nCount, 36u + 9 * 6 + 1);
    const uint8_t* p = rle.m_pData + CRLEByteTraits::RowStart(rle.m_pData, 0);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 6), (std::vector<uint8_t>{126, 7, 126, 7, 48, 7}));

    CImage colour(20, 12);
    CImNav(&colour).Fill(CPixel(0x40AA11BB));
    for (int fUseAlpha : {0, 1}) {
        ASSERT_EQ(rle.CreateFromImage16(&colour, fUseAlpha), 0);
        ASSERT_EQ(rle.StartRLE(13, 7), 0);
        // Of 0x40AA11BB, the flag picks the alpha byte 0x40, and without it bits 8 to 15, which
        // hold 0x11.
        EXPECT_EQ(*rle.m_pCur, fUseAlpha ? 0x40 : 0x11);
    }
}

TEST(RLETest, ReadersMatchThePlainImageEverywhere)
{
    CImage image(37, 23);
    FillPixels(image, 1);
    CImage8 image8(41, 19);
    FillBytes(image8, 2);
    CImNav nav(&image);
    CImNav8 nav8(&image8);
    CRLE rle;
    CRLE8 rle8;
    ASSERT_EQ(rle.CreateFromImage(nav), 0);
    ASSERT_EQ(rle8.CreateFromImage(nav8), 0);
    // Without these checks, a change in the choice of form could let the walks below pass on plain
    // data and leave the runs untested.
    ASSERT_EQ(rle.m_fCompressed, 1u);
    ASSERT_EQ(rle8.m_fCompressed, 1u);
    ExpectReadsAsPlain(rle, nav);
    ExpectReadsAsPlain(rle8, nav8);
    // Starting anywhere: run starts, inside literal runs, last columns.
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            ASSERT_EQ(rle.StartRLE(x, y), 0);
            ASSERT_EQ(*rle.m_pCur, nav.Row(y)[x].m_nValue);
        }
    }
    // Columns run from 0 to 36, so 37 is the first one refused.
    EXPECT_EQ(rle.StartRLE(37, 0), kErrBadParam);
    EXPECT_EQ(rle.StartRLE(0, -1), kErrBadParam);

    // The plain form reads the same way.
    CImage small(8, 8);
    FillPixels(small, 3);
    CImNav navSmall(&small);
    // The same object is filled again from a smaller image, so this also checks that nothing of
    // the 37 x 23 content remains in use.
    ASSERT_EQ(rle.CreateFromImage(navSmall), 0);
    ASSERT_EQ(rle.m_fCompressed, 0u);
    ExpectReadsAsPlain(rle, navSmall);
}

// The interpolating readers against Blerp (or the rounding lerp) of the
// plain image, with columns and rows beyond the edges read as the edge.
TEST(RLETest, InterpolationEqualsSamplingThePlainImage)
{
    CImage image(29, 14);
    FillPixels(image, 4);
    CImage8 image8(29, 14);
    FillBytes(image8, 5);
    CImNav nav(&image);
    CImNav8 nav8(&image8);
    CRLE rle;
    CRLE8 rle8;
    ASSERT_EQ(rle.CreateFromImage(nav), 0);
    ASSERT_EQ(rle8.CreateFromImage(nav8), 0);
    CRLEInterp interp;
    interp.m_pRLE = &rle;
    CRLEInterp8 interp8;
    interp8.m_pRLE = &rle8;
    auto at = [](const auto& n, int32_t x, int32_t y) {
        return n.Row(std::clamp(y, 0, n.m_nHeight - 1))[std::clamp(x, 0, n.m_nWidth - 1)];
    };
    // -1 and 13 pair an edge row with one outside the image, 12 pairs the last two rows, and 0 and
    // 6 lie inside.
    for (int32_t y : {-1, 0, 6, 12, 13}) {
        interp.StartInterp(-1, y, y + 1);
        interp8.StartInterp(-1, y, y + 1);
        for (int32_t x = -1; x <= 29; ++x) {
            // The mask turns any column into a fraction of 256: x = -1 gives -26 & 0xFF = 230, and
            // x = 0 gives 11.
            const uint32_t fx = uint32_t(x * 37 + 11) & 0xFF, fy = uint32_t(y * 53 + 200) & 0xFF;
            const uint32_t expected = Blerp(at(nav, x, y).m_nValue, at(nav, x + 1, y).m_nValue,
                                            at(nav, x, y + 1).m_nValue, at(nav, x + 1, y + 1).m_nValue, fx, fy);
            ASSERT_EQ(interp.Interp(x, fx, fy).m_nValue, expected) << x << "," << y;
            // Bytes are blended across both rows first and then down. Each step rounds, so the
            // order is part of the expected value.
            const uint32_t top = CPixel::Step(at(nav8, x, y), at(nav8, x + 1, y), fx);
            const uint32_t bottom = CPixel::Step(at(nav8, x, y + 1), at(nav8, x + 1, y + 1), fx);
            ASSERT_EQ(interp8.Interp(x, fx, fy), CPixel::Step(top, bottom, fy)) << x << "," << y;
        }
        // A jump back restarts the rows.
        EXPECT_EQ(interp.Interp(3, 0, 0).m_nValue, at(nav, 3, y).m_nValue);
    }
    EXPECT_EQ(rle.ReadError(), 0);
}

// Damaged run data: every damage is found without reading or writing
// outside the block, and the reads report it.
TEST(RLETest, DamagedRunsAreRefused)
{
    struct SDamage {
        const char* m_pName;
        void (*m_pDamage)(CRLE&);
    };
    // Row 5 is the usual target. The table has 20 words, so an entry of 2 points back into it.
    // 0xFFFFFFFF claims 0x7FFFFFFF literal pixels, and 0x80000000 claims none. The last entry
    // leaves row 19 only its first header.
    const SDamage aDamages[] = {
        {"row table past the end", [](CRLE& r) { r.m_pData[5] = 0x7FFFFFF0; }},
        {"row table inside the table", [](CRLE& r) { r.m_pData[5] = 2; }},
        {"literal run past the end", [](CRLE& r) { r.m_pData[r.m_pData[5]] = 0xFFFFFFFF; }},
        {"empty literal run", [](CRLE& r) { r.m_pData[r.m_pData[5]] = 0x80000000; }},
        {"end mark inside a row", [](CRLE& r) { r.m_pData[r.m_pData[5]] = 0; }},
        {"last runs cut off", [](CRLE& r) { r.m_nCount = r.m_pData[r.m_nHeight - 1] + 1; }},
    };
    for (const SDamage& damage : aDamages) {
        CImage image(30, 20);
        FillPixels(image, 6);
        CRLE rle;
        ASSERT_EQ(rle.CreateFromImage(&image), 0);
        // The damages write through m_pData[5] as a row table entry, which holds only for the
        // compressed form.
        ASSERT_EQ(rle.m_fCompressed, 1u);
        damage.m_pDamage(rle);
        rle.ResetReadError();
        for (int32_t y = 0; y < rle.m_nHeight; ++y) {
            // Damage may be refused here or met later by NextPixel; either way it must show in
            // ReadError below.
            if (rle.StartRLE(0, y) != 0)
                continue;
            // The walk goes on over the full width even after damage has been met, so the reader
            // has to stay inside the block after an error too.
            for (int32_t x = 0; x < rle.m_nWidth; ++x) {
                (void)*rle.m_pCur;
                rle.NextPixel();
            }
        }
        EXPECT_EQ(rle.ReadError(), 1) << damage.m_pName;
    }

    CImage8 image8(30, 20);
    FillBytes(image8, 7);
    CRLE8 rle8;
    ASSERT_EQ(rle8.CreateFromImage(&image8), 0);
    ASSERT_EQ(rle8.m_fCompressed, 1u);
    rle8.m_pData[CRLEByteTraits::RowStart(rle8.m_pData, 19)] = 0xFF;
    // Only 19 bytes remain after the damaged header, fewer than the row's 30 columns, and StartRLE
    // itself must refuse the row.
    rle8.m_nCount = CRLEByteTraits::RowStart(rle8.m_pData, 19) + 20;
    ASSERT_EQ(rle8.StartRLE(0, 19), kErrBadParam);
    EXPECT_EQ(rle8.ReadError(), 1);
}

TEST(RLETest, ResizingACompressedImageToItsSizeClearsIt)
{
    CImage image(64, 64);
    CImNav(&image).Fill(CPixel(0xFF123456));
    ASSERT_EQ(image.Compress(), 0);
    ASSERT_TRUE(image.IsCompressed());
    // The size does not change, but the call must still drop the compressed form and leave zeroed
    // plain pixels instead of the old fill.
    ASSERT_EQ(image.SetSize(64, 64), 0);
    EXPECT_FALSE(image.IsCompressed());
    CImNav nav(&image);
    ASSERT_TRUE(nav.m_fLocked);
    EXPECT_EQ(nav.Row(10)[10].m_nValue, 0u);
}
