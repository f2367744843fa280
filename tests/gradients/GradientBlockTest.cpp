/*
 * Checks how a gradient is stored as a block of tagged records and as a file that wraps such a
 * block. The helpers write records by hand, from single values up to nested points, so that tests
 * can feed the loader data the writer wouldn't produce. Load then rewinds the stream and reads it
 * as one block. The block tests cover layout, clamping, counts and lengths; the file tests cover
 * detection, header, version and record order.
 */
#include "GradientTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "raster/CImage.h"

using namespace gradient_test;

namespace {

// A record is a 4-byte tag, an 8-byte payload length and the payload, so a float or int record
// takes 16 bytes. With n zero or negative only the 12-byte header is written.
void Record(gCMemFile& s, uint32_t tag, const void* p, int64_t n)
{
    s.WriteUint32(tag);
    s.WriteInt64(n);
    if (n > 0)
        s.WriteBlock(p, n);
}

void FloatRecord(gCMemFile& s, uint32_t tag, float v) { Record(s, tag, &v, 4); }

void IntRecord(gCMemFile& s, uint32_t tag, int32_t v) { Record(s, tag, &v, 4); }

// The child must be complete before this call, because its length goes in front of its data.
void Nested(gCMemFile& s, uint32_t tag, gCMemFile& child) { Record(s, tag, child.Data(), child.Length()); }

// A colour point record with the children given (a type < -100 leaves the
// type record out).
void ColourPoint(gCMemFile& s, int32_t type, float pos, float red = 0.5f)
{
    gCMemFile p;
    if (type > -100)
        IntRecord(p, 0xff0043a2, type);
    // The last component lies above 1 so that the clamping test can see it come back as 1. With
    // its type record a point has a payload of 16 + 24 + 16 + 16 = 72 bytes.
    const float rgb[3] = {red, 0.25f, 2.0f};
    Record(p, 0xff0043a3, rgb, 12);
    FloatRecord(p, 0xff0043a4, pos);
    FloatRecord(p, 0xff0043a5, 0.5f);
    Nested(s, 0xff0043a1, p);
}

int Load(CPVGradient& g, gCMemFile& s)
{
    // Writing leaves the position at the end of the stream, so without the rewind there would be
    // nothing to read.
    s.Rewind();
    return g.LoadGradient(s, s.Length());
}

CPVGradient Sample()
{
    CPVGradient g;
    g.m_Name = u"Sunset";
    g.m_rSmooth = 0.25f;
    AddColour(g, 0, 0.1f, 0.2f, 0.3f, 0.5f, 0);
    AddColour(g, 0.6f, 0, 0, 0, 0.3f, 2);
    AddAlpha(g, 0.2f, 0.7f, 0.4f);
    return g;
}

// Compares floats exactly, since they are stored as raw 4-byte values and must come back bit for
// bit.
void ExpectSame(const CPVGradient& a, const CPVGradient& b)
{
    EXPECT_EQ(a.m_Name, b.m_Name);
    EXPECT_EQ(a.m_rSmooth, b.m_rSmooth);
    // The sizes are asserted because the loops below index both arrays by the first one's size. A
    // failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_EQ(a.m_aColourPoints.GetSize(), b.m_aColourPoints.GetSize());
    ASSERT_EQ(a.m_aAlphaPoints.GetSize(), b.m_aAlphaPoints.GetSize());
    for (int i = 0; i < a.m_aColourPoints.GetSize(); ++i) {
        const auto &p = a.m_aColourPoints[i], &q = b.m_aColourPoints[i];
        EXPECT_EQ(p.m_rPosition, q.m_rPosition);
        EXPECT_EQ(p.m_rMidpoint, q.m_rMidpoint);
        EXPECT_EQ(p.m_nColourType, q.m_nColourType);
        EXPECT_EQ(0, std::memcmp(p.m_aColour, q.m_aColour, sizeof p.m_aColour));
    }
    for (int i = 0; i < a.m_aAlphaPoints.GetSize(); ++i) {
        EXPECT_EQ(a.m_aAlphaPoints[i].m_rOpacity, b.m_aAlphaPoints[i].m_rOpacity);
        EXPECT_EQ(a.m_aAlphaPoints[i].m_rPosition, b.m_aAlphaPoints[i].m_rPosition);
        EXPECT_EQ(a.m_aAlphaPoints[i].m_rMidpoint, b.m_aAlphaPoints[i].m_rMidpoint);
    }
}

} // namespace

TEST(GradientBlock, WritesTheRecordsAndReadsThemBack)
{
    const CPVGradient g = Sample();
    gCMemFile s;
    ASSERT_EQ(g.SaveGradient(s), kErrNone);
    EXPECT_EQ(s.Length(), g.BlockSize());
    const unsigned char* d = s.Data();
    uint32_t tag = 0;
    int64_t len = 0;
    // Copied out with memcpy because the 8-byte length starts at offset 4, where a direct 64-bit
    // read could be misaligned.
    std::memcpy(&tag, d, 4);
    std::memcpy(&len, d + 4, 8);
    EXPECT_EQ(tag, 0xff004384u);
    // "Sunset" is six UTF-16 units, 12 bytes; six more bytes follow, of which the first four are
    // the CR LF checked next.
    EXPECT_EQ(len, 2 * 6 + 6);
    EXPECT_EQ(0, std::memcmp(d + 12 + 12, u"\r\n", 4));
    // Colour count, then points of 72 bytes; alpha count, points of 48.
    std::memcpy(&len, d + 12 + 18 + 16 + 4, 8);
    // The offset skips the name record (12 + 18), the smooth record (16) and the tag (4), landing
    // on the length of the colour count at byte 50. The first point's length is one 16-byte record
    // further, at byte 66.
    EXPECT_EQ(len, 4);
    std::memcpy(&len, d + 12 + 18 + 16 + 16 + 4, 8);
    EXPECT_EQ(len, 72);
    CPVGradient back;
    back.m_aColourPoints.RemoveAll();
    ASSERT_EQ(Load(back, s), kErrNone);
    ExpectSame(g, back);

    // No name and no points: a name record of length 0 read as "Fred", and
    // the smooth amount alone.
    CPVGradient bare;
    gCMemFile b;
    ASSERT_EQ(bare.SaveGradient(b), kErrNone);
    EXPECT_EQ(b.Length(), 12 + 16);
    // Loads into the gradient that still holds the sample's points, so the zero count below also
    // shows that a load replaces the old ones.
    ASSERT_EQ(Load(back, b), kErrNone);
    EXPECT_EQ(back.m_Name.Utf8(), "Fred");
    EXPECT_EQ(back.m_aColourPoints.GetSize() + back.m_aAlphaPoints.GetSize(), 0);
}

TEST(GradientBlock, ValuesOutsideTheirRangesAreClamped)
{
    gCMemFile s;
    IntRecord(s, 0xff0043a0, 3);
    ColourPoint(s, 7, 1.5f);
    ColourPoint(s, -4, -1.0f);
    ColourPoint(s, -1000, 0.5f); // no colour type record
    gCMemFile alpha;
    FloatRecord(alpha, 0xff0043c2, -2.0f);
    IntRecord(s, 0xff0043c0, 1);
    Nested(s, 0xff0043c1, alpha);
    CPVGradient g;
    ASSERT_EQ(Load(g, s), kErrNone);
    ASSERT_EQ(g.m_aColourPoints.GetSize(), 3);
    // The points come back sorted by position: 1.5, -1 and 0.5 are clamped to 1, 0 and 0.5 and end
    // at indices 2, 0 and 1. Type -4 becomes 0, type 7 becomes 2, and the point without a type
    // record gets 1.
    EXPECT_EQ(g.m_aColourPoints[0].m_nColourType, 0);
    EXPECT_EQ(g.m_aColourPoints[0].m_rPosition, 0.0f);
    EXPECT_EQ(g.m_aColourPoints[1].m_nColourType, 1);
    EXPECT_EQ(g.m_aColourPoints[2].m_nColourType, 2);
    EXPECT_EQ(g.m_aColourPoints[2].m_rPosition, 1.0f);
    EXPECT_EQ(g.m_aColourPoints[2].m_aColour[2], 1.0f);
    EXPECT_EQ(g.m_aAlphaPoints[0].m_rOpacity, 0.0f);
}

TEST(GradientBlock, PointCountsAndLengthsAreChecked)
{
    struct Case {
        const char* what;
        // A secondCount of -1 writes no second count record.
        int declared, records, secondCount;
        int expectedPoints, expected;
    } cases[] = {
        {"as declared", 3, 3, -1, 3, kErrNone},
        {"more records than declared", 3, 4, -1, 3, kErrNone},
        {"fewer records than declared", 3, 2, -1, 2, kErrInvalidFile},
        {"a second count after a point", 2, 2, 5, 2, kErrNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCMemFile s;
        IntRecord(s, 0xff0043a0, c.declared);
        for (int i = 0; i < c.records; ++i) {
            ColourPoint(s, 0, 0.1f * i);
            if (i == 0 && c.secondCount >= 0)
                IntRecord(s, 0xff0043a0, c.secondCount);
        }
        CPVGradient g;
        EXPECT_EQ(Load(g, s), c.expected);
        // A failed load keeps what it had read: with three declared and two present it reports an
        // error but leaves two points. A fourth record beyond a count of three is dropped, and a
        // count that follows a point changes nothing.
        EXPECT_EQ(g.m_aColourPoints.GetSize(), c.expectedPoints);
    }
    // A child whose length is negative or runs past the block.
    for (int64_t bad : {int64_t(-12), int64_t(100)}) {
        gCMemFile s;
        FloatRecord(s, 0xff004385, 0.5f);
        s.WriteUint32(0xff004385);
        // A length of -12 would step back over exactly this 12-byte header and read the same
        // record again, without end. A length of 100 asks for more than the 4 bytes that follow.
        s.WriteInt64(bad);
        s.WriteUint32(0);
        CPVGradient g;
        EXPECT_EQ(Load(g, s), kErrInvalidFile) << bad;
        // Even after an error the stream stands at the end of the block, so a caller can go on
        // with what comes next.
        EXPECT_EQ(s.GetFilePos(), s.Length());
    }
    CPVGradient g;
    gCMemFile s;
    FloatRecord(s, 0xff004385, 0.5f);
    s.Rewind();
    // A block that claims one byte more than the stream holds is a read error, while a negative
    // length is refused as invalid data.
    EXPECT_EQ(g.LoadGradient(s, s.Length() + 1), kErrFileReadWrite);
    EXPECT_EQ(g.LoadGradient(s, -1), kErrInvalidFile);
}

TEST(GradientFile, RoundTripAndDetection)
{
    const CPVGradient g = Sample();
    gCMemFile file;
    // Written over a longer file, none of the old tail stays.
    std::vector<unsigned char> junk(100000, 0xAB);
    file.WriteBlock(junk.data(), int64_t(junk.size()));
    ASSERT_EQ(g.ExportToPVGrad(&file), kErrNone);
    EXPECT_LT(file.Length(), int64_t(junk.size()));
    file.SetFilePos(5);
    // Detection starts at the current position, not at the beginning of the file.
    EXPECT_EQ(CPVGradient::IsPVGrad(&file), 0); // from the middle of a record
    file.Rewind();
    EXPECT_EQ(CPVGradient::IsPVGrad(&file), 1);
    // Detection puts the position back, which the import below needs because it reads on from
    // there.
    EXPECT_EQ(file.GetFilePos(), 0);
    CPVGradient back;
    ASSERT_EQ(back.InitialiseFromPVGrad(file), kErrNone);
    ExpectSame(g, back);
    CImage preview;
    ASSERT_EQ(CPVGradient::GetPreviewFromPVGrad(&file, &preview), kErrNone);
    EXPECT_EQ(preview.Width(), 230);
    EXPECT_EQ(preview.Height(), 40);
    EXPECT_EQ(CPVGradient::IsPVGrad(nullptr), 0);
    EXPECT_EQ(g.ExportToPVGrad(nullptr), kErrBadParam);
}

TEST(GradientFile, HeaderVersionAndOrderAreChecked)
{
    gCMemFile block;
    Sample().SaveGradient(block);
    const auto header = [](gCMemFile& s, const char16_t* text) {
        std::u16string t(text);
        // The length counts bytes, two for each UTF-16 unit, and no terminating zero is written.
        Record(s, 100, t.data(), int64_t(t.size() * 2));
    };
    struct Case {
        const char* what;
        const char16_t* text;
        int version;
        bool fBlockFirst;
        // Detection goes by the header text alone, so it accepts a wrong version or a gradient
        // placed before the header, both of which the import refuses.
        int expected, detected;
    } cases[] = {
        {"other letter case and blanks", u"  pictova GRADIENT file \r\n", 1, false, kErrNone, 1},
        {"version 2", u"Pictova Gradient File\r\n", 2, false, kErrBadParam, 1},
        {"gradient before the header", u"Pictova Gradient File\r\n", 1, true, kErrBadParam, 1},
        {"another header", u"Pictova Swatch File\r\n", 1, false, kErrBadParam, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCMemFile s;
        if (c.fBlockFirst)
            Nested(s, 103, block);
        header(s, c.text);
        IntRecord(s, 101, c.version);
        if (!c.fBlockFirst)
            Nested(s, 103, block);
        s.Rewind();
        EXPECT_EQ(CPVGradient::IsPVGrad(&s), c.detected);
        CPVGradient g;
        EXPECT_EQ(g.InitialiseFromPVGrad(s), c.expected);
        // A refused file leaves the name empty. The condition relies on kErrNone being zero.
        EXPECT_EQ(g.m_Name.Utf8(), c.expected ? "" : "Sunset");
    }
    // A record length past the end of the file.
    gCMemFile s;
    header(s, u"Pictova Gradient File");
    s.WriteUint32(103);
    // Claims a payload of 1048576 bytes with nothing after it.
    s.WriteInt64(1 << 20);
    s.Rewind();
    CPVGradient g;
    EXPECT_EQ(g.InitialiseFromPVGrad(s), kErrInvalidFile);
}
