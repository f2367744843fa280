// Brush files read as sticker-spray heads: the three versions, computed and
// sampled tips, run-length rows, the names given to unnamed brushes, the
// spray head a tip makes, and damaged files that end in an error.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "raster/CImNav8.h"
#include "stickers/CPSBrushImport.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Brushes = CPSBrushImport::BrushList;

// A brush file written field by field, big-endian.
struct BE {
    std::string b;
    BE& u8(unsigned v) { b.push_back(char(v)); return *this; }
    BE& u16(unsigned v) { return u8(v >> 8 & 0xFF).u8(v & 0xFF); }
    BE& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    BE& code(const char* c) { b.append(c, 4); return *this; }
    BE& bytes(const std::vector<uint8_t>& v) { b.append(v.begin(), v.end()); return *this; }
    BE& zeros(size_t n) { b.append(n, '\0'); return *this; }
    // The corners go out as top, left, bottom, right, so the height comes before the width:
    // bounds(3, 2) writes 0, 0, 2, 3.
    BE& bounds(uint32_t w, uint32_t h) { return u32(0).u32(0).u32(h).u32(w); }
    BE& uni(const char* s)
    {
        u32(uint32_t(std::char_traits<char>::length(s)));
        while (*s)
            u16(uint8_t(*s++));
        return *this;
    }
    // A version 1 or 2 brush: type, its size, then the body.
    BE& brush(unsigned type, const BE& body) { return u16(type).u32(uint32_t(body.b.size())).bytes({body.b.begin(), body.b.end()}); }
    // A version 6 item, padded to four.
    BE& item(const BE& body)
    {
        // The stored length leaves out the padding, so a reader has to round it up to reach the
        // next item: a body of 34 bytes stores 34 and gets 2 zeros.
        u32(uint32_t(body.b.size())).bytes({body.b.begin(), body.b.end()});
        return zeros((4 - body.b.size() % 4) % 4);
    }
    BE& section(const char* key, const BE& body) { return code("8BIM").code(key).u32(uint32_t(body.b.size())).bytes({body.b.begin(), body.b.end()}); }
};

// A version 1 or 2 brush body up to its tip: skipped bytes, spacing, name.
BE Head(unsigned spacing, const char* name = nullptr)
{
    BE head;
    head.zeros(4).u16(spacing);
    if (name)
        head.uni(name);
    return head;
}

BE Computed(unsigned diameter, unsigned roundness, unsigned angle, unsigned hardness)
{
    BE body = Head(25);
    body.u16(diameter).u16(roundness).u16(angle).u16(hardness);
    return body;
}

// A sampled tip of version 1 or 2 after its head: w × h raw pixels of the values.
BE& RawTip(BE& body, uint32_t w, uint32_t h, const std::vector<uint8_t>& pixels, unsigned depth = 8)
{
    return body.zeros(9).bounds(w, h).u16(depth).u8(0).bytes(pixels);
}

int Read(const BE& file, Brushes& brushes)
{
    gCMemFile stream;
    (void)stream.WriteBlock(file.b.data(), int64_t(file.b.size()));
    (void)stream.SetFilePos(0);
    return CPSBrushImport::GetBrushList(stream, brushes);
}

uint8_t At(const CPSBrushImport::CPSBrushStruct& brush, int x, int y)
{
    CImNav8 nav(brush.m_pImage.get());
    return nav.Row(y)[x];
}

std::vector<uint8_t> Pixels(const CImage8& image)
{
    CImNav8 nav(const_cast<CImage8*>(&image));
    std::vector<uint8_t> all;
    for (int y = 0; y < nav.m_nHeight; ++y)
        all.insert(all.end(), nav.Row(y), nav.Row(y) + nav.m_nWidth);
    return all;
}

// A version 6 file of one 'samp' section holding the items.
BE Version6(const std::vector<BE>& items, unsigned subVersion = 1)
{
    BE samp;
    for (const BE& item : items)
        samp.item(item);
    BE file;
    file.u16(6).u16(subVersion).section("patt", BE().zeros(6)).section("samp", samp);
    return file;
}

BE SampledItem(uint32_t w, uint32_t h, const std::vector<uint8_t>& pixels, unsigned subVersion = 1)
{
    BE item;
    // A count byte of 3 and its three letters. code() appends four bytes, so the zero after abc is
    // taken off again.
    item.u8(3).code("abc\0").b.pop_back();
    item.zeros(subVersion == 1 ? 10 : 264).bounds(w, h).u16(8).u8(0).bytes(pixels);
    return item;
}

} // namespace

TEST(PSBrushImport, FilesThatAreNoBrushFileOfAKnownKindAreRefused)
{
    // In order: versions 3, 4 and 5; version 2 with no brushes; version 6 with sub-version 3; no
    // 'samp' section; a wrong signature; an empty 'samp'; and a 'samp' that claims 400 bytes where
    // 8 follow.
    const BE cases[] = {
        BE().u16(3).u16(1),
        BE().u16(4).u16(1),
        BE().u16(5).u16(1),
        BE().u16(2).u16(0),
        BE().u16(6).u16(3),
        BE().u16(6).u16(1).section("patt", BE().zeros(4)),
        BE().u16(6).u16(1).code("8BIX").code("samp").u32(4).zeros(4),
        BE().u16(6).u16(1).code("8BIM").code("samp").u32(0),
        BE().u16(6).u16(1).code("8BIM").code("samp").u32(400).zeros(8),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Brushes brushes;
        EXPECT_EQ(Read(cases[i], brushes), kErrInvalidFile) << i;
    }
    Brushes brushes;
    EXPECT_EQ(Read(BE().u8(1), brushes), kErrFileReadWrite) << "half a version";
}

TEST(PSBrushImport, AComputedTipIsASoftDiscThatHardnessFills)
{
    Brushes brushes;
    ASSERT_EQ(Read(BE().u16(1).u16(2).brush(1, Computed(20, 100, 0, 0)).brush(1, Computed(20, 100, 0, 110)), brushes),
              kErrNone);
    ASSERT_EQ(brushes.size(), 2u);
    const auto& soft = brushes[0];
    ASSERT_TRUE(soft.m_pImage);
    EXPECT_EQ(soft.m_pImage->Width(), 22);
    EXPECT_EQ(soft.m_pImage->Height(), 22);
    EXPECT_EQ(soft.m_nSpacing, 25);
    // The image is 22 pixels wide, so its centre lies between pixels 10 and 11 and these four are
    // equally far from it. Hardness 0 leaves even them short of 255.
    for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}})
        EXPECT_EQ(At(soft, x, y), 247) << x << "," << y;
    EXPECT_GT(At(soft, 13, 10), At(soft, 16, 10)) << "it falls off with the distance";
    EXPECT_GT(At(soft, 16, 10), At(soft, 19, 10));
    EXPECT_EQ(At(soft, 0, 0), 0);
    const auto& hard = brushes[1];
    EXPECT_EQ(At(hard, 10, 10), 255);
    EXPECT_EQ(At(hard, 19, 10), 255) << "hardness 110 fills the disc";
    EXPECT_EQ(At(hard, 0, 0), 0);
    // Roundness squashes the disc across its angle.
    ASSERT_EQ(Read(BE().u16(1).u16(1).brush(1, Computed(20, 10, 0, 110)), brushes), kErrNone);
    // With roundness 10 at angle 0 the disc keeps its height and loses its width. The points (10,
    // 19) and (19, 10) are equally far from the centre, yet just the first is covered.
    EXPECT_EQ(At(brushes.back(), 10, 19), 255);
    EXPECT_EQ(At(brushes.back(), 19, 10), 0);
}

TEST(PSBrushImport, BrushesWithoutATipStayAndTheNextIsFoundByItsStoredSize)
{
    BE sampled16 = Head(40);
    RawTip(sampled16, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 16);
    BE padded = Computed(0, 100, 0, 0);
    padded.zeros(7); // bytes the reader does not know
    BE raw = Head(10);
    RawTip(raw, 3, 2, {1, 2, 3, 4, 5, 6});
    BE other = Head(5);
    other.zeros(3);
    Brushes brushes;
    ASSERT_EQ(Read(BE().u16(1).u16(4).brush(1, padded).brush(2, sampled16).brush(7, other).brush(2, raw), brushes),
              kErrNone);
    // Brushes without a tip keep their place, so the indices line up with the file. The last brush
    // comes out right just if the three before it were stepped over exactly.
    ASSERT_EQ(brushes.size(), 4u);
    EXPECT_FALSE(brushes[0].m_pImage) << "diameter 0";
    EXPECT_FALSE(brushes[1].m_pImage) << "depth 16";
    EXPECT_FALSE(brushes[2].m_pImage) << "another type";
    ASSERT_TRUE(brushes[3].m_pImage);
    EXPECT_EQ(brushes[3].m_nSpacing, 10);
    EXPECT_EQ(Pixels(*brushes[3].m_pImage), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(PSBrushImport, RunLengthRowsNeverWritePastTheirRow)
{
    // Rows of 4: a literal run of 2 and a repeat of 2; a no-op header then a
    // repeat of 9 that the row cuts at 4; a literal run longer than its
    // count; an empty row.
    BE body = Head(30, "Dots");
    // After the coding byte 1, where raw tips have 0, come the byte counts of the rows: 5, 3, 3
    // and 0.
    body.zeros(9).bounds(4, 4).u16(8).u8(1).u16(5).u16(3).u16(3).u16(0);
    // A header n below 128 means n + 1 literal bytes, so 1 takes 7 and 8. Above 128 it means 257 -
    // n repeats, so 255 writes 9 twice.
    body.u8(1).u8(7).u8(8).u8(255).u8(9);
    // 128 is skipped. 248 asks for 257 - 248 = 9 copies of 5, of which the row has room for 4.
    body.u8(128).u8(256 - 8).u8(5);
    // 10 asks for 11 literals, but the row's count of 3 leaves 2 bytes after the header; the rest
    // of the row stays 0.
    body.u8(10).u8(1).u8(2);
    Brushes brushes;
    ASSERT_EQ(Read(BE().u16(2).u16(1).brush(2, body), brushes), kErrNone);
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0].m_sName, Text("Dots"));
    ASSERT_TRUE(brushes[0].m_pImage);
    EXPECT_EQ(Pixels(*brushes[0].m_pImage), (std::vector<uint8_t>{7, 8, 9, 9, 5, 5, 5, 5, 1, 2, 0, 0, 0, 0, 0, 0}));
    // Counts that claim more than the brush holds end the reading.
    BE claims = Head(30, "Big");
    claims.zeros(9).bounds(2, 2).u16(8).u8(1).u16(60000).u16(2).u8(1).u8(1);
    Brushes damaged;
    EXPECT_EQ(Read(BE().u16(2).u16(1).brush(2, claims), damaged), kErrFileReadWrite);
}

TEST(PSBrushImport, Version6TakesTheSampledTipsOfItsSampSection)
{
    for (unsigned subVersion : {1u, 2u}) {
        Brushes brushes;
        // The item bodies are 36, 34 and 37 bytes in sub-version 1, and 290, 288 and 291 in
        // sub-version 2. Either way there is padding somewhere before the third item, which is
        // found just if that padding is stepped over.
        const BE file = Version6({SampledItem(3, 1, {1, 2, 3}, subVersion), SampledItem(1, 1, {9}, subVersion),
                                  SampledItem(2, 2, {4, 5, 6, 7}, subVersion)},
                                 subVersion);
        ASSERT_EQ(Read(file, brushes), kErrNone) << subVersion;
        ASSERT_EQ(brushes.size(), 3u);
        for (const auto& brush : brushes) {
            EXPECT_EQ(brush.m_nSpacing, 25);
            EXPECT_TRUE(brush.m_sName.IsEmpty());
        }
        EXPECT_EQ(Pixels(*brushes[0].m_pImage), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(Pixels(*brushes[2].m_pImage), (std::vector<uint8_t>{4, 5, 6, 7}));
    }
}

TEST(PSBrushImport, Version6ItemLengthsMustMoveForwardInsideTheirSection)
{
    const auto withLength = [](uint32_t length) {
        BE samp;
        samp.u32(length).zeros(40);
        return BE().u16(6).u16(1).section("samp", samp);
    };
    // 0 makes no headway; 0xFFFFFFF0 is -16 as a signed 32-bit value and could step backwards;
    // 0x80000000 is the lowest such value; 200 runs past the section's 44 bytes.
    for (uint32_t length : {0u, 0xFFFFFFF0u, 0x80000000u, 200u}) {
        Brushes brushes;
        EXPECT_EQ(Read(withLength(length), brushes), kErrInvalidFile) << length;
    }
    // A tip larger than its item is read no further than the item.
    BE item;
    // The bounds ask for 10000 pixels and 4 follow. The item's own length is true here, so the
    // outcome is a read error, not an invalid file.
    item.u8(0).zeros(10).bounds(100, 100).u16(8).u8(0).zeros(4);
    Brushes brushes;
    EXPECT_EQ(Read(Version6({item}), brushes), kErrFileReadWrite);
    EXPECT_TRUE(brushes.empty());
}

TEST(PSBrushImport, AFileMakesNoMoreTipPixelsThanItsBudget)
{
    // Two run-length tips of 8000 × 8000 whose rows are all empty: a few
    // bytes ask for 64 million pixels each, and only the first is made.
    const auto tip = [] {
        BE body = Head(25);
        body.zeros(9).bounds(8000, 8000).u16(8).u8(1).zeros(2 * 8000);
        return body;
    };
    Brushes brushes;
    // A refused tip neither ends the reading nor uses up the budget: 64,000,000 pixels fit,
    // another 64,000,000 do not, and the 22 × 22 of the last brush still do.
    ASSERT_EQ(Read(BE().u16(1).u16(3).brush(2, tip()).brush(2, tip()).brush(1, Computed(20, 100, 0, 0)), brushes),
              kErrNone);
    ASSERT_EQ(brushes.size(), 3u);
    ASSERT_TRUE(brushes[0].m_pImage);
    EXPECT_EQ(brushes[0].m_pImage->Width(), 8000);
    EXPECT_FALSE(brushes[1].m_pImage) << "past the file's budget";
    EXPECT_TRUE(brushes[2].m_pImage) << "a small tip still fits";
}

TEST(PSBrushImport, UnnamedBrushesAreNamedAfterTheFile)
{
    // The number is the position plus one, cut to its last three digits: index 11 gives 012, and
    // index 1232 gives 1233, hence 233. A named brush uses up its number, and numbers can repeat
    // in a long list.
    Brushes brushes(1234);
    brushes[1].m_sName = Text("Oak");
    ASSERT_EQ(CPSBrushImport::FixDefaultNames(brushes, Text("Leaves")), kErrNone);
    EXPECT_EQ(brushes[0].m_sName, Text("Leaves001"));
    EXPECT_EQ(brushes[1].m_sName, Text("Oak"));
    EXPECT_EQ(brushes[11].m_sName, Text("Leaves012"));
    EXPECT_EQ(brushes[1232].m_sName, Text("Leaves233"));
    EXPECT_EQ(brushes[1233].m_sName, Text("Leaves234"));
}

TEST(PSBrushImport, ASmallTipIsScaledUpForTheSprayAndItsSpacingCarried)
{
    // The longer side is brought up to 200: 50 × 100 doubles, and 199 × 3 becomes 200 × 3 because
    // 3 · 200 / 199 rounds to 3. A side of 300 is left alone, while a width of 2 or a missing
    // image is refused. Where the spacing is set it becomes 1 - spacing / 100, so 25 gives 0.75,
    // and 150 is held at 0.
    const struct {
        int w, h;
        unsigned spacing;
        int rc, headW, headH;
        bool scaled, spacingSet;
        float sprayed;
    } cases[] = {
        {50, 100, 25, kErrNone, 100, 200, true, true, 0.75f},
        {300, 20, 1, kErrNone, 300, 20, false, false, 0},
        {199, 3, 150, kErrNone, 200, 3, true, true, 0},
        {2, 50, 25, kErrInvalidFile, 0, 0, false, false, 0},
        {0, 0, 25, kErrInvalidFile, 0, 0, false, false, 0},
    };
    for (const auto& c : cases) {
        CPSBrushImport::CPSBrushStruct brush;
        brush.m_nSpacing = uint16_t(c.spacing);
        if (c.w > 0)
            brush.m_pImage = std::make_unique<CImage8>(c.w, c.h);
        CPSBrushImport::SSprayHead head;
        ASSERT_EQ(CPSBrushImport::SprayHeadFor(brush, head), c.rc) << c.w << "x" << c.h;
        if (c.rc)
            continue;
        ASSERT_NE(head.m_pHead, nullptr);
        EXPECT_EQ(head.m_pHead->Width(), c.headW) << c.w << "x" << c.h;
        EXPECT_EQ(head.m_pHead->Height(), c.headH) << c.w << "x" << c.h;
        // An image that needs no scaling is lent out as it is, so the head then points into the
        // brush and must not outlive it.
        EXPECT_EQ(head.m_pHead == brush.m_pImage.get(), !c.scaled);
        EXPECT_EQ(head.m_fSpacing, c.spacingSet);
        EXPECT_FLOAT_EQ(head.m_rSpacing, c.sprayed);
    }
}
