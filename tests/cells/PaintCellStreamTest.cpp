/*
 * Pins down the bytes of two stored forms of a paint cell map and checks that reading them
 * restores the paint. The older form, RLECompress and RLEExpand, writes one component at a time
 * behind a 16-byte header. The newer form covers a rectangle, and Stream and Unstream wrap its
 * payloads in records with a tag and a length. Either form holds plain values or runs, whichever
 * the map picks or the caller asks for. The first tests compare exact bytes of small maps, and the
 * later ones send random paint through both forms and compare cell by cell.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CellsKit.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(gCMemFile& mem)
{
    return Bytes(mem.Data(), mem.Data() + mem.Length());
}

// A memory stream holding the bytes, positioned at 0.
void Load(gCMemFile& mem, const Bytes& bytes)
{
    // The stream is reused between passes, so it is emptied first; otherwise the end of a longer
    // earlier pass would follow the new bytes.
    mem.SetLength(0);
    mem.WriteBlock(bytes.data(), int64_t(bytes.size()));
    mem.SetFilePos(0);
}

// Low byte first, so 500 in two bytes is 0xF4, 0x01.
void Append(Bytes& b, uint32_t v, int nSize)
{
    for (int i = 0; i < nSize; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// The payload of a component in the newer form.
Bytes NewPayload(CPaintCellMap& map, const gCRect& rect, int nComponent)
{
    gCMemFile mem;
    EXPECT_EQ(map.RLECompressNew(mem, rect, nComponent, 0, 0), kErrNone);
    return BytesOf(mem);
}

Bytes OldStream(CPaintCellMap& map, int nComponent, CImNav16* pMask = nullptr)
{
    gCMemFile mem;
    EXPECT_EQ(map.RLECompress(mem, pMask, nComponent, 0, 0), kErrNone);
    return BytesOf(mem);
}

void FillRow(CPaintCellMap& map, int32_t y, const std::vector<CPaintCell>& cells)
{
    for (size_t x = 0; x < cells.size(); ++x)
        PutCell(map, int32_t(x), y, cells[x]);
}

// All cells are equal, so runs would be far shorter, yet a width of 8 still gives plain values.
// The newer payload is a flag byte and 800 heights of 2 bytes, 1601 in all; the older form puts 16
// bytes of width, height, component and flag before the same 1600.
TEST(PaintCellStreamTest, NarrowRectanglesAreAlwaysPlain)
{
    CPaintCellMap map(8, 100);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 8; ++x)
            PutCell(map, x, y, Cell(0xFF000000, 5));
    int fRunLength = 1;
    EXPECT_EQ(map.CalcRLESizeNew(map.Bounds(), 1, fRunLength), 1 + 800 * 2);
    EXPECT_EQ(fRunLength, 0);
    const Bytes payload = NewPayload(map, map.Bounds(), 1);
    ASSERT_EQ(payload.size(), 1601u);
    EXPECT_EQ(payload[0], 0);
    EXPECT_EQ(payload[1], 5);
    const Bytes old = OldStream(map, 1);
    ASSERT_EQ(old.size(), 16u + 1600u);
    Bytes header;
    for (uint32_t v : {8u, 100u, 1u, 0u})
        Append(header, v, 4);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), old.begin()));
}

// A run header of the newer form is one byte with 7 bits of count, so a row of 300 splits into 127
// + 127 + 46 and takes 9 bytes. The older form has a 32-bit header and needs one run of 6 bytes.
// In both, runs stop at the end of a row.
TEST(PaintCellStreamTest, LongRepeatRunsInBothForms)
{
    CPaintCellMap map(300, 9);
    for (int32_t y = 0; y < 9; ++y)
        FillRow(map, y, std::vector<CPaintCell>(300, Cell(0xFF000000, 500)));
    const Bytes payload = NewPayload(map, map.Bounds(), 1);
    Bytes row;
    for (uint32_t n : {0x7Fu, 0x7Fu, 0x2Eu}) {
        row.push_back(uint8_t(n));
        Append(row, 500, 2);
    }
    ASSERT_EQ(payload.size(), 1 + 9 * row.size());
    EXPECT_EQ(payload[0], 1);
    EXPECT_TRUE(std::equal(row.begin(), row.end(), payload.begin() + 1));

    const Bytes old = OldStream(map, 1);
    Bytes expected;
    for (uint32_t v : {300u, 9u, 1u, 1u})
        Append(expected, v, 4);
    for (int y = 0; y < 9; ++y) {
        Append(expected, 300, 4);
        Append(expected, 500, 2);
    }
    EXPECT_EQ(old, expected);
}

struct RunCase {
    const char* name;
    std::vector<uint32_t> heights;  // the first row; the other 8 rows are constant
    Bytes runs;                     // the newer form's runs of the first row
};

// The top bit of a run byte marks a literal run, and such a run takes in the first value of the
// repeat that follows it. So a b c c c becomes three literals a b c and then a repeat of the two
// remaining c. In the second case b b is too short to keep together: one b ends the first literal
// run and the other starts the next.
TEST(PaintCellStreamTest, RunsOfARow)
{
    const uint32_t a = 1, b = 2, c = 3;
    std::vector<uint32_t> alternating;
    for (int i = 0; i < 140; ++i)
        alternating.push_back(i % 2 ? b : a);
    Bytes alternatingRuns{0xFF};
    for (int i = 0; i < 127; ++i)
        Append(alternatingRuns, i % 2 ? b : a, 2);
    // The 140 values exceed the 7-bit count, so 127 go under 0xFF and 13 under 0x8D. The loop
    // index runs on, which keeps the alternation unbroken across the split.
    alternatingRuns.push_back(0x80 | 13);
    for (int i = 127; i < 140; ++i)
        Append(alternatingRuns, i % 2 ? b : a, 2);
    const RunCase cases[] = {
        {"a b c c c, then a repeat", {a, b, c, c, c, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
         {0x83, 1, 0, 2, 0, 3, 0, 0x02, 3, 0, 0x0A, 7, 0}},
        {"a b b c c...", {a, b, b, c, c, c, c, c, c}, {0x82, 1, 0, 2, 0, 0x82, 2, 0, 3, 0, 0x05, 3, 0}},
        {"alternating values are one literal run, split at 127", alternating, alternatingRuns},
    };
    for (const RunCase& rc : cases) {
        SCOPED_TRACE(rc.name);
        const int32_t w = int32_t(rc.heights.size());
        CPaintCellMap map(w, 9);
        // The constant rows make runs the shorter coding for the whole map. The alternating row
        // alone takes 282 bytes as runs against 280 plain, so without them the flag byte would not
        // have to be 1.
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < w; ++x)
                PutCell(map, x, y, Cell(0xFF000000, uint16_t(y == 0 ? rc.heights[size_t(x)] : 9)));
        const Bytes payload = NewPayload(map, map.Bounds(), 1);
        ASSERT_GT(payload.size(), 1 + rc.runs.size());
        EXPECT_EQ(payload[0], 1);
        EXPECT_EQ(Bytes(payload.begin() + 1, payload.begin() + 1 + int64_t(rc.runs.size())), rc.runs);
    }
}

TEST(PaintCellStreamTest, TransparentColoursFormOneRun)
{
    CPaintCellMap map(20, 9);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 20; ++x)
            PutCell(map, x, y, Cell(0x00000000u | uint32_t(x + 1), 1));
    gCMemFile mem;
    ASSERT_EQ(map.Stream(mem, nullptr), kErrNone);
    CPaintCellMap back(20, 9);
    // The target holds opaque paint, so the tile exists and reading has to replace its colour with
    // one of alpha 0.
    CPaintCellNav(&back, nullptr).Fill(Cell(0xFF777777));
    mem.SetFilePos(0);
    gCRect rect;
    ASSERT_EQ(back.Unstream(mem, rect), kErrNone);
    for (int32_t x = 0; x < 20; ++x)
        EXPECT_EQ(CellAt(back, x, 4), Cell(0x00000001, 1));
    // The colour record: flag 1, then per row one run of 20 of the first colour.
    const Bytes bytes = BytesOf(mem);
    // The colour record follows 16 leading bytes and opens with a 4-byte tag and an 8-byte length,
    // so its payload starts 12 bytes in.
    EXPECT_EQ(bytes[16 + 12], 1);
    EXPECT_EQ(bytes[16 + 13], 20);
}

TEST(PaintCellStreamTest, WetBitsInBothForms)
{
    for (bool fRuns : {false, true}) {
        SCOPED_TRACE(fRuns ? "runs" : "plain");
        const int32_t w = fRuns ? 40 : 8;
        CPaintCellMap map(w, 9);
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < w; ++x)
                PutCell(map, x, y, Cell(0xFF000000, 0, 200, x == 0 ? 1 : 0));
        const Bytes wet = OldStream(map, 2);
        // The first stored value after the header (and, with runs, the run header).
        const size_t at = 16 + (fRuns ? 4 : 0);
        // A set wet bit is stored as 0x0FFF among plain values and as 0xFFFF in runs, and the
        // reader below must take either as wet.
        EXPECT_EQ(wet[at] | wet[at + 1] << 8, fRuns ? 0xFFFF : 0x0FFF);
        const Bytes gloss = OldStream(map, 3);
        EXPECT_EQ(gloss[at], 200);
        CPaintCellMap back(w, 9);
        // This cell starts out wet and painted. The wet pass must clear its bit and the gloss pass
        // set 200, while the colour, which is in neither pass, has to survive.
        PutCell(back, 1, 1, Cell(0xFF000000, 0, 0, 1));
        gCMemFile mem;
        Load(mem, wet);
        ASSERT_EQ(back.RLEExpand(mem, 2, 0), kErrNone);
        Load(mem, gloss);
        ASSERT_EQ(back.RLEExpand(mem, 3, 0), kErrNone);
        EXPECT_EQ(CellAt(back, 0, 3), Cell(0, 0, 200, 1));
        EXPECT_EQ(CellAt(back, 1, 1), Cell(0xFF000000, 0, 200, 0));
    }
    // The newer form carries the wet bit inside byte 6.
    CPaintCellMap map(9, 9);
    PutCell(map, 0, 0, Cell(0xFF000000, 0, 200, 1));
    const Bytes payload = NewPayload(map, map.Bounds(), 3);
    EXPECT_EQ(payload[1], 0x82);  // a literal run of the wet cell and the next
    // The gloss of 200 with the wet bit in bit 0 gives 201.
    EXPECT_EQ(payload[2], 201);
}

TEST(PaintCellStreamTest, MaskedOlderStreamFadesAlpha)
{
    CPaintCellMap map(20, 20);
    for (int32_t x = 0; x < 20; ++x)
        PutCell(map, x, 12, Cell(0xFF102030));
    CImage16 mask(20, 20);
    CImNav16 whole(&mask);
    whole.Fill(0x8000);
    // The mask navigator's rectangle also selects the cells: 10 by 10 of them are written, counted
    // from (5, 5), so map row 12 comes back as row 7.
    const gCRect rect{5, 5, 15, 15};
    CImNav16 nav(&mask, &rect);
    gCMemFile mem;
    ASSERT_EQ(map.RLECompress(mem, &nav, 0, 0, 0), kErrNone);
    CPaintCellMap back(10, 10);
    mem.SetFilePos(0);
    ASSERT_EQ(back.RLEExpand(mem, 0, 0), kErrNone);
    // alpha bits 24-31 of (0xFF1020 * 128) = 0x7F.
    EXPECT_EQ(CellAt(back, 0, 7).m_nColour, 0x7F102030u);
    EXPECT_EQ(CellAt(back, 0, 6), kEmptyCell);
}

TEST(PaintCellStreamTest, EstimatesEqualTheBytesWrittenAndStreamsRoundTrip)
{
    std::mt19937 rng(5);
    int nCodings[2] = {0, 0};
    for (int nRound = 0; nRound < 12; ++nRound) {
        const int32_t w = 9 + int32_t(rng() % 300), h = 9 + int32_t(rng() % 200);
        CPaintCellMap map(w, h);
        // Blocks of equal cells among random ones, so both codings are chosen.
        const int nBlocks = 1 + int(rng() % 6);
        for (int k = 0; k < nBlocks; ++k) {
            const int32_t x0 = int32_t(rng() % uint32_t(w)), y0 = int32_t(rng() % uint32_t(h));
            const CPaintCell fill = RandomCell(rng);
            const bool fNoisy = rng() % 3 == 0;
            for (int32_t y = y0; y < std::min(h, y0 + 40); ++y)
                for (int32_t x = x0; x < std::min(w, x0 + 90); ++x)
                    PutCell(map, x, y, fNoisy ? RandomCell(rng) : fill);
        }
        for (int nComponent = 0; nComponent < 5; ++nComponent) {
            int fRunLength = 0;
            const int64_t nSize = map.CalcRLESize(nullptr, nComponent, fRunLength);
            ++nCodings[fRunLength];
            gCMemFile mem;
            // The estimate's own choice of coding is passed in here, where other tests pass 0, 0
            // and let the map choose. The length must match with the 16-byte header counted in.
            ASSERT_EQ(map.RLECompress(mem, nullptr, nComponent, 1, fRunLength == 0), kErrNone);
            EXPECT_EQ(mem.Length(), nSize);
        }
        const gCRect rect{int32_t(rng() % 9), int32_t(rng() % 9), w - int32_t(rng() % 5), h};
        // Component 2 is left out because the newer form carries the wet bit together with the
        // gloss in component 3.
        for (int nComponent : {0, 1, 3, 4}) {
            int fRunLength = 0;
            const int64_t nSize = map.CalcRLESizeNew(rect, nComponent, fRunLength);
            gCMemFile mem;
            ASSERT_EQ(map.RLECompressNew(mem, rect, nComponent, 1, fRunLength == 0), kErrNone);
            EXPECT_EQ(mem.Length(), nSize);
        }
        // Older form: all five components into a map of the same size.
        CPaintCellMap older;
        for (int nComponent = 0; nComponent < 5; ++nComponent) {
            gCMemFile mem;
            ASSERT_EQ(map.RLECompress(mem, nullptr, nComponent, 0, 0), kErrNone);
            mem.SetFilePos(0);
            // The target has no size yet; the last argument of 1 lets it take the size from the
            // stream's header. Passes after the first must keep what is already stored.
            ASSERT_EQ(older.RLEExpand(mem, nComponent, 1), kErrNone);
            EXPECT_EQ(mem.GetFilePos(), mem.Length());
        }
        // Newer form: the rectangle into a map that held other paint there.
        gCMemFile mem;
        gCRect streamed = rect;
        ASSERT_EQ(map.Stream(mem, &streamed), kErrNone);
        CPaintCellMap newer(w, h);
        CPaintCellNav(&newer, nullptr).Fill(Cell(0xFF777777, 9, 100, 1, 7));
        mem.SetFilePos(0);
        gCRect read;
        ASSERT_EQ(newer.Unstream(mem, read), kErrNone);
        // Ending exactly at the length shows that the reader took each byte, which matters when
        // other data follows in the same stream.
        EXPECT_EQ(mem.GetFilePos(), mem.Length());
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                CPaintCell expected = CellAt(map, x, y);
                if (expected.Alpha() == 0)
                    expected.m_nColour = CellAt(older, x, y).m_nColour;  // colour of the run's first cell
                ASSERT_EQ(CellAt(older, x, y), expected) << "older " << x << "," << y;
                const bool fIn = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                const CPaintCell got = CellAt(newer, x, y);
                // Paint outside the streamed rectangle must come through the reading unchanged.
                if (!fIn) {
                    ASSERT_EQ(got, Cell(0xFF777777, 9, 100, 1, 7));
                } else {
                    ASSERT_EQ(got.SecondWord(), expected.SecondWord()) << "newer " << x << "," << y;
                    ASSERT_EQ(got.Alpha(), expected.Alpha());
                    if (got.Alpha()) {
                        ASSERT_EQ(got.m_nColour, expected.m_nColour);
                    }
                }
            }
    }
    // Guards the test itself: with this seed both plain values and runs have to occur, or one of
    // the two codings would go unchecked.
    EXPECT_GT(nCodings[0], 0);
    EXPECT_GT(nCodings[1], 0);
}

// Layers narrower or lower than 8 cells write their own size and read it back.
TEST(PaintCellStreamTest, NarrowMapsRoundTripInTheOlderForm)
{
    std::mt19937 rng(11);
    for (const gCPoint size : {gCPoint{1, 12}, gCPoint{12, 1}, gCPoint{1, 1}, gCPoint{7, 7}}) {
        CPaintCellMap map(size.x, size.y);
        for (int32_t y = 0; y < size.y; ++y)
            for (int32_t x = 0; x < size.x; ++x)
                PutCell(map, x, y, RandomCell(rng));
        CPaintCellMap back;
        for (int nComponent = 0; nComponent < 5; ++nComponent) {
            gCMemFile mem;
            Load(mem, OldStream(map, nComponent));
            ASSERT_EQ(back.RLEExpand(mem, nComponent, 1), kErrNone) << size.x << "x" << size.y;
        }
        ASSERT_EQ(back.Width(), size.x);
        ASSERT_EQ(back.Height(), size.y);
        for (int32_t y = 0; y < size.y; ++y)
            for (int32_t x = 0; x < size.x; ++x) {
                CPaintCell expected = CellAt(map, x, y);
                if (expected.Alpha() == 0)
                    expected.m_nColour = CellAt(back, x, y).m_nColour;
                ASSERT_EQ(CellAt(back, x, y), expected) << size.x << "x" << size.y << " at " << x << "," << y;
            }
    }
}

// A value of 0 read for a missing tile must not make one, in either form, or a blank layer would
// come back with all its tiles allocated.
TEST(PaintCellStreamTest, DecodingEmptyCellsMakesNoTile)
{
    CPaintCellMap empty(300, 200);
    gCMemFile mem;
    ASSERT_EQ(empty.Stream(mem, nullptr), kErrNone);
    CPaintCellMap back(300, 200);
    mem.SetFilePos(0);
    gCRect rect;
    ASSERT_EQ(back.Unstream(mem, rect), kErrNone);
    EXPECT_EQ(TileCount(back), 0);
    for (int nComponent = 0; nComponent < 5; ++nComponent) {
        const Bytes b = OldStream(empty, nComponent);
        Load(mem, b);
        ASSERT_EQ(back.RLEExpand(mem, nComponent, 0), kErrNone);
    }
    EXPECT_EQ(TileCount(back), 0);
}

TEST(PaintCellStreamTest, UnstreamSkipsRecordsWithAnotherTag)
{
    CPaintCellMap map(10, 10);
    PutCell(map, 2, 2, Cell(0xFF0000FF, 77, 150, 1, 3));
    gCMemFile mem;
    ASSERT_EQ(map.Stream(mem, nullptr), kErrNone);
    Bytes bytes = BytesOf(mem);
    // Replace the colour record (tag, length, payload) by a bare foreign tag.
    uint64_t nLength = 0;
    // The length is read low byte first from offset 20, after the 16 leading bytes and the 4-byte
    // tag.
    for (int i = 0; i < 8; ++i)
        nLength |= uint64_t(bytes[size_t(20 + i)]) << (8 * i);
    const size_t nColourRecord = 4 + 8 + size_t(nLength);
    Bytes edited(bytes.begin(), bytes.begin() + 16);
    // The foreign tag stands alone, with no length or payload behind it. Unstream therefore has to
    // pass over just these 4 bytes and find the next known tag directly after them.
    Append(edited, 0xDEADBEEF, 4);
    edited.insert(edited.end(), bytes.begin() + 16 + int64_t(nColourRecord), bytes.end());
    Load(mem, edited);
    CPaintCellMap back(10, 10);
    gCRect rect;
    ASSERT_EQ(back.Unstream(mem, rect), kErrNone);
    // With its record gone the colour stays 0, while the remaining records still restore the other
    // fields.
    EXPECT_EQ(CellAt(back, 2, 2), Cell(0, 77, 150, 1, 3));
}

} // namespace
