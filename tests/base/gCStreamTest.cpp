/*
 * Checks the in-memory stream gCMemFile by writing through it and comparing both the stored bytes
 * and the values read back. Reads and writes share one file position, so the tests rewind or seek
 * between the two. Reads, writes and edits report an integer code where 0 is success, and several
 * cases also check that a refused call leaves the output value, the contents or the position as
 * they were. Load fills a file and rewinds it, Contents copies the stored bytes out, and Text
 * makes a gCString comparable with a literal. ScopedMemoryFailure forces the out-of-memory paths
 * within its scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/ScopedMemoryFailure.h"
#include "base/gCMemFile.h"
#include "support/TestStrings.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Takes the whole file from offset 0 whatever the current position is, and does not move it. The
// const_cast is there to call Length() through a const reference.
Bytes Contents(const gCMemFile& f)
{
    return Bytes(f.Data(), f.Data() + const_cast<gCMemFile&>(f).Length());
}

// A memory file holding bytes, positioned at 0.
void Load(gCMemFile& f, const Bytes& bytes)
{
    // The block goes in at the current position, so the helper expects a fresh file. A failing
    // ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(f.WriteBlock(bytes.data(), static_cast<long long>(bytes.size())), 0);
    ASSERT_EQ(f.Rewind(), 0);
}

// Uses Length() rather than a terminator, so a 0 unit inside the text would show up in a
// comparison.
std::u16string Text(const gCString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.Units()), s.Length());
}


} // namespace

TEST(gCMemFile, IntegersAreLittleEndianAndFlipSwapsOnlyOnSuccess)
{
    gCMemFile f;
    ASSERT_EQ(f.WriteInt32(258), 0);
    // 258 is 0x0102, so the low byte 0x02 is stored first.
    EXPECT_EQ(Contents(f), (Bytes{0x02, 0x01, 0x00, 0x00}));
    EXPECT_EQ(f.Length(), 4);
    EXPECT_EQ(f.GetFilePos(), 4);

    ASSERT_EQ(f.Rewind(), 0);
    int v = 0;
    EXPECT_EQ(f.ReadInt32(v), 0);
    EXPECT_EQ(v, 258);
    ASSERT_EQ(f.Rewind(), 0);
    // The stored bytes 02 01 00 00 are now taken high byte first, which gives 0x02010000.
    EXPECT_EQ(f.ReadInt32Flip(v), 0);
    EXPECT_EQ(v, 0x02010000);

    // At the end the flip read fails and must not swap the untouched value.
    v = 0x11223344;
    // The previous read left the position at 4, the length of the file, so there is nothing left
    // to read.
    EXPECT_EQ(f.ReadInt32Flip(v), kErrFileReadWrite);
    EXPECT_EQ(v, 0x11223344);
}

// Each width is written once with a value that exposes a wrong sign or size: 200 and 60000 would
// turn negative in signed types of the same width, and -5000000000 does not fit in 32 bits.
TEST(gCMemFile, EveryValueRoundTripsWithItsWidth)
{
    gCMemFile f;
    ASSERT_EQ(f.WriteInt8(-2), 0);
    ASSERT_EQ(f.WriteInt16(-300), 0);
    ASSERT_EQ(f.WriteInt64(-5000000000LL), 0);
    ASSERT_EQ(f.WriteUint8(200), 0);
    ASSERT_EQ(f.WriteUint16(60000), 0);
    ASSERT_EQ(f.WriteUint32(4000000000u), 0);
    ASSERT_EQ(f.WriteUint64(1ULL << 63), 0);
    ASSERT_EQ(f.WriteReal(1.5f), 0);
    ASSERT_EQ(f.WriteReal64(-2.25), 0);
    // The flag takes four bytes and 7 is written on purpose: ReadFlagClamp below has to bring it
    // down to 1.
    ASSERT_EQ(f.WriteFlag(7), 0);
    ASSERT_EQ(f.WriteUint32(0x80402010u), 0); // a pixel word
    ASSERT_EQ(f.WriteUnicodeEndianID(), 0);
    // The widths add up to 48 bytes with no padding between values of different sizes.
    EXPECT_EQ(f.Length(), 1 + 2 + 8 + 1 + 2 + 4 + 8 + 4 + 8 + 4 + 4 + 2);

    ASSERT_EQ(f.Rewind(), 0);
    char i8;
    short i16;
    long long i64;
    unsigned char u8;
    unsigned short u16, bom;
    unsigned int u32;
    unsigned long long u64;
    float r;
    double r64;
    int flag;
    CPixel px;
    EXPECT_EQ(f.ReadInt8(i8) | f.ReadInt16(i16) | f.ReadInt64(i64) | f.ReadUint8(u8) | f.ReadUint16(u16) |
                  f.ReadUint32(u32) | f.ReadUint64(u64) | f.ReadReal(r) | f.ReadReal64(r64) | f.ReadFlagClamp(flag) |
                  f.ReadPixel(px) | f.ReadUint16(bom),
              0);
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(i64, -5000000000LL);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(u16, 60000);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(u64, 1ULL << 63);
    EXPECT_EQ(r, 1.5f);
    EXPECT_EQ(r64, -2.25);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(px.m_nValue, 0x80402010u);
    EXPECT_EQ(bom, 0xFEFF);
    // The mark 0xFEFF was written last, so its low byte 0xFF is the second byte from the end.
    EXPECT_EQ(Contents(f)[Contents(f).size() - 2], 0xFF);
}

TEST(gCMemFile, CompositesUseTheStreamOrder)
{
    gCMemFile f;
    gCRect rc;
    rc.left = 1, rc.top = 2, rc.right = 3, rc.bottom = 4;
    ASSERT_EQ(f.WriteRect(rc), 0);
    // A rectangle is stored as top, left, bottom, right, not in the order its members are set
    // above. Changing this order would make existing streams read back with swapped members.
    EXPECT_EQ(Contents(f), (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0}));

    CLine line;
    line.m_ptStart = {1.0f, 2.0f};
    line.m_ptEnd = {3.0f, 4.0f};
    gCRRect rr;
    rr.left = 5, rr.top = 6, rr.right = 7, rr.bottom = 8;
    ASSERT_EQ(f.WritePoint({9, 10}), 0);
    ASSERT_EQ(f.Write3Point({11, 12, 13}), 0);
    ASSERT_EQ(f.Write3RPoint({1.0f, 2.0f, 3.0f}), 0);
    ASSERT_EQ(f.WriteRRect(rr), 0);
    ASSERT_EQ(f.WriteLine(line), 0);
    // The sizes total 80 bytes: four members of four bytes for each rectangle and the line, three
    // for each 3D point and two for the plain point.
    EXPECT_EQ(f.Length(), 16 + 8 + 12 + 12 + 16 + 16);

    ASSERT_EQ(f.Rewind(), 0);
    gCRect rc2;
    gCPoint pt;
    C3Point p3;
    C3RPoint r3;
    gCRRect rr2;
    CLine line2;
    ASSERT_EQ(f.ReadRect(rc2) | f.ReadPoint(pt) | f.Read3Point(p3) | f.Read3RPoint(r3) | f.ReadRRect(rr2) |
                  f.ReadLine(line2),
              0);
    // The members come back under their own names, so the reader undoes the stored top-left order.
    EXPECT_EQ((std::vector<int>{rc2.left, rc2.top, rc2.right, rc2.bottom}), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(pt.y, 10);
    EXPECT_EQ(p3.z, 13);
    EXPECT_EQ(r3.z, 3.0f);
    EXPECT_EQ(rr2.top, 6.0f);
    EXPECT_EQ(rr2.bottom, 8.0f);
    EXPECT_EQ(line2.m_ptEnd.x, 3.0f);

    // A rectangle cut off after two members is refused and left as it was.
    ASSERT_EQ(f.SetFilePos(f.Length() - 8), 0);
    gCRect untouched;
    untouched.left = 99;
    EXPECT_EQ(f.ReadRect(untouched), kErrFileReadWrite);
    EXPECT_EQ(untouched.left, 99);
}

TEST(gCMemFile, ShortTypedReadFailsAndChangesNothing)
{
    gCMemFile f;
    Load(f, {0xAA, 0xBB});
    int v = 0x11223344;
    EXPECT_EQ(f.ReadInt32(v), kErrFileReadWrite);
    EXPECT_EQ(v, 0x11223344);
    // The two bytes present are not consumed by the failed four-byte read. The buffer read further
    // down depends on this, since it still finds both of them.
    EXPECT_EQ(f.GetFilePos(), 0);
    unsigned char block[4] = {};
    EXPECT_EQ(f.ReadBlock(block, 4), kErrFileReadWrite);

    // The buffer read takes what is there.
    long long got = -1;
    EXPECT_EQ(f.ReadBufferLen(block, 4, got), 0);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(block[1], 0xBB);
    // At the end this read still returns 0 and reports a count of 0. A loop over it must therefore
    // stop on the count, not on the code, unlike with ReadInt32 below.
    EXPECT_EQ(f.ReadBufferLen(block, 4, got), 0);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(f.ReadInt32(v), kErrFileReadWrite);
}

TEST(gCMemFile, ClampedReads)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN gives the lower bound, here 2. With the bounds reversed, as in 5 with 10 and 0, the
    // upper bound wins: raising 5 to 10 and then lowering it to 0 gives the expected 0.
    struct Case {
        float in, lo, hi, out;
    } cases[] = {{-1, 0, 10, 0}, {5, 0, 10, 5}, {11, 0, 10, 10}, {nan, 2, 10, 2}, {5, 10, 0, 0}};
    for (const Case& c : cases) {
        gCMemFile f;
        ASSERT_EQ(f.WriteReal(c.in), 0);
        f.Rewind();
        float v = 0;
        EXPECT_EQ(f.ReadRealClamp(v, c.lo, c.hi), 0);
        EXPECT_EQ(v, c.out) << c.in;
    }
    // -0.5 becomes 0, 0.5 stays, 3 becomes 1 and NaN becomes 0, so a damaged value cannot leave
    // the range 0 to 1.
    for (float in : {-0.5f, 0.5f, 3.0f, nan}) {
        gCMemFile f;
        ASSERT_EQ(f.WriteReal(in), 0);
        f.Rewind();
        float v = 0;
        EXPECT_EQ(f.ReadRealClampTo1(v), 0);
        EXPECT_EQ(v, std::isnan(in) ? 0.0f : std::fmin(std::fmax(in, 0.0f), 1.0f));
    }
    gCMemFile f;
    ASSERT_EQ(f.WriteInt32(-7) | f.WriteInt32(70) | f.WriteFlag(-3), 0);
    f.Rewind();
    int a, b, c;
    EXPECT_EQ(f.ReadInt32Clamp(a, 0, 50) | f.ReadInt32Clamp(b, 0, 50) | f.ReadFlagClamp(c), 0);
    // -7 is raised to 0 and 70 is lowered to 50. The flag -3 becomes 1, so a negative flag counts
    // as set.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 50);
    EXPECT_EQ(c, 1);
    // A failed read is not clamped.
    float v = 42;
    // 42 lies outside 0 to 1, so a clamp applied after the failure would be visible.
    EXPECT_EQ(f.ReadRealClamp(v, 0, 1), kErrFileReadWrite);
    EXPECT_EQ(v, 42);
}

TEST(gCMemFile, GrowthKeepsSpareRoom)
{
    gCMemFile f;
    // A new file already has 2048 bytes of room while its length is still 0.
    EXPECT_EQ(f.Capacity(), 2048u);
    const Bytes data(2047, 0x5A);
    ASSERT_EQ(f.WriteBlock(data.data(), 2047), 0);
    EXPECT_EQ(f.Capacity(), 2048u);
    // This byte would fill the buffer exactly, 2047 + 1 = 2048, yet the capacity still grows to
    // 4096. One byte less than the capacity is the most that fits without growth.
    ASSERT_EQ(f.WriteUint8(1), 0);
    EXPECT_EQ(f.Capacity(), 2048u + 2048u);
    EXPECT_EQ(f.Length(), 2048);
    EXPECT_EQ(Contents(f)[2046], 0x5A);

    {
        // The forced failure ends with this block. The vector below is built while it is active,
        // so the failure must not reach the standard allocator.
        ScopedMemoryFailure fail;
        const Bytes more(2048, 1);
        // 2048 stored bytes plus 2048 more would reach the capacity of 4096 exactly, so this write
        // needs to grow and fails.
        EXPECT_EQ(f.WriteBlock(more.data(), 2048), kErrOutOfMemory);
        EXPECT_EQ(f.SetLength(10000), kErrOutOfMemory);
    }
    EXPECT_EQ(f.Length(), 2048);
    EXPECT_EQ(f.GetFilePos(), 2048);

    gCMemFile g;
    // Seeking past the end lengthens the file to the new position instead of failing. A negative
    // position is refused and leaves the position at 100.
    EXPECT_EQ(g.SetFilePos(100), 0);
    EXPECT_EQ(g.Length(), 100);
    EXPECT_EQ(g.SetFilePos(-1), kErrBadParam);
    EXPECT_EQ(g.GetFilePos(), 100);
}

TEST(gCMemFile, SetLengthClearsAndMovesToTheEnd)
{
    gCMemFile f;
    Load(f, {1, 2, 3, 4});
    ASSERT_EQ(f.SetFilePos(4), 0);
    ASSERT_EQ(f.WriteInt32(-1), 0); // leaves non-zero bytes beyond the later length
    ASSERT_EQ(f.SetLength(4), 0);
    // Growing from 4 to 10 passes over the four 0xFF bytes written before. They must read as 0, or
    // old data would reappear.
    ASSERT_EQ(f.SetLength(10), 0);
    EXPECT_EQ(Contents(f), (Bytes{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f.GetFilePos(), 10);
    ASSERT_EQ(f.SetLength(2), 0);
    EXPECT_EQ(Contents(f), (Bytes{1, 2}));
    EXPECT_EQ(f.GetFilePos(), 2);
}

TEST(gCMemFile, EditingInPlace)
{
    const Bytes n5(5, 0xEE);
    gCMemFile f;
    Load(f, {0, 1, 2, 3, 4});
    // The arguments are offset, bytes to remove, new data and its size. Two bytes go and five come
    // in, so the length is 5 - 2 + 5 = 8 and the position ends after the new data at 1 + 5 = 6.
    ASSERT_EQ(f.ReplaceBlock(1, 2, n5.data(), 5), 0);
    EXPECT_EQ(Contents(f), (Bytes{0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 3, 4}));
    EXPECT_EQ(f.GetFilePos(), 6);

    // The shrinking case: five bytes become one, the tail 3, 4 moves down, and the position is 1 +
    // 1 = 2.
    ASSERT_EQ(f.ReplaceBlock(1, 5, n5.data(), 1), 0);
    EXPECT_EQ(Contents(f), (Bytes{0, 0xEE, 3, 4}));
    EXPECT_EQ(f.GetFilePos(), 2);
    ASSERT_EQ(f.ReplaceBlock(0, 2, n5.data(), 2), 0);
    EXPECT_EQ(Contents(f), (Bytes{0xEE, 0xEE, 3, 4}));

    const unsigned char ins[2] = {7, 8};
    ASSERT_EQ(f.InsertBlock(2, ins, 2), 0);
    EXPECT_EQ(Contents(f), (Bytes{0xEE, 0xEE, 7, 8, 3, 4}));
    EXPECT_EQ(f.GetFilePos(), 4);
    ASSERT_EQ(f.DeleteBlock(0, 2), 0);
    EXPECT_EQ(Contents(f), (Bytes{7, 8, 3, 4}));
    EXPECT_EQ(f.GetFilePos(), 4);

    // No-ops and bad ranges change nothing.
    EXPECT_EQ(f.DeleteBlock(1, 0), 0);
    // A replacement of size 0 does nothing at all. It does not remove the two bytes, so
    // DeleteBlock is the call for that.
    EXPECT_EQ(f.ReplaceBlock(1, 2, ins, 0), 0);
    EXPECT_EQ(f.DeleteBlock(3, 2), kErrBadParam);
    EXPECT_EQ(f.ReplaceBlock(3, 2, ins, 2), kErrBadParam);
    EXPECT_EQ(f.InsertBlock(5, ins, 2), kErrBadParam);
    // The offset plus 2 wraps round to 1, which would look like a valid end inside four bytes. The
    // range check must not rely on that sum.
    EXPECT_EQ(f.DeleteBlock(~0ULL, 2), kErrBadParam);
    EXPECT_EQ(Contents(f), (Bytes{7, 8, 3, 4}));

    gCMemFile empty;
    // Offset 0 equals the length of an empty file, so inserting right at the end is allowed, while
    // offset 5 in a file of four was refused above.
    ASSERT_EQ(empty.InsertBlock(0, ins, 2), 0);
    EXPECT_EQ(Contents(empty), (Bytes{7, 8}));
}

TEST(gCMemFile, CopyToClampsTheCountAndCopyMakesAnOwnedCopy)
{
    gCMemFile src;
    Load(src, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(src.SetFilePos(3), 0);
    gCMemFile target;
    Load(target, {42, 42});
    // With 1 as second argument the copy starts at the source position 3, and -1 takes everything
    // after it. The old contents of the target are replaced and it ends up at the source position.
    ASSERT_EQ(src.CopyTo(target, 1, -1), 0);
    EXPECT_EQ(Contents(target), (Bytes{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(target.GetFilePos(), 3);

    ASSERT_EQ(src.CopyTo(target, 1, 1000), 0); // beyond the data: all the rest
    EXPECT_EQ(target.Length(), 7);
    // With 0 as second argument the copy starts at the beginning of the source.
    ASSERT_EQ(src.CopyTo(target, 0, 2), 0);
    EXPECT_EQ(Contents(target), (Bytes{0, 1, 0})); // then grown to the source position 3, cleared
    EXPECT_EQ(src.CopyTo(src, 0, -1), kErrBadParam);

    gCMemFile copy;
    // Unlike CopyTo, Copy leaves the new file at position 0 although the source stands at 3.
    ASSERT_EQ(copy.Copy(src), 0);
    EXPECT_EQ(Contents(copy), Contents(src));
    EXPECT_EQ(copy.GetFilePos(), 0);
    {
        ScopedMemoryFailure fail;
        // The failed copy must not have given up the old contents first, which the comparison
        // after the block checks.
        EXPECT_EQ(copy.Copy(target), kErrOutOfMemory);
    }
    EXPECT_EQ(Contents(copy), Contents(src));
}

TEST(gCMemFile, WriteStreamCopiesARangeWithoutMovingTheSource)
{
    gCMemFile src;
    Load(src, {1, 2, 3, 4, 5});
    gCMemFile dst;
    // Offset and count select bytes 1 to 3 of the source. Its own position is neither used nor
    // moved.
    ASSERT_EQ(dst.WriteStream(&src, 1, 3), 0);
    EXPECT_EQ(Contents(dst), (Bytes{2, 3, 4}));
    EXPECT_EQ(src.GetFilePos(), 0);
    ASSERT_EQ(dst.WriteStream(&src, 4, 100), 0); // clamped to what follows
    ASSERT_EQ(dst.WriteStream(&src, 100, 1), 0); // nothing
    EXPECT_EQ(Contents(dst), (Bytes{2, 3, 4, 5}));
    // The destination stands at 4, so its own first four bytes are appended and the length doubles
    // to 8.
    ASSERT_EQ(dst.WriteStream(&dst, 0, 4), 0); // from itself, across a growth
    EXPECT_EQ(Contents(dst), (Bytes{2, 3, 4, 5, 2, 3, 4, 5}));
}

TEST(gCMemFile, BorrowedAndMissingStorage)
{
    unsigned char bytes[4] = {1, 0, 0, 0};
    // The block points at the local array, so the file reads and writes these bytes directly, and
    // the array has to outlive it.
    gCOSMemBlock block;
    block.m_pData = bytes;
    block.m_nCount = 4;
    gCMemFile over(&block);
    EXPECT_EQ(over.Length(), 4);
    int v = 0;
    EXPECT_EQ(over.ReadInt32(v), 0);
    EXPECT_EQ(v, 1);
    // The read left the position at 4, the end of the block, so even one byte would need more
    // room.
    EXPECT_EQ(over.WriteUint8(1), kErrOutOfMemory); // a borrowed block never grows
    ASSERT_EQ(over.SetFilePos(0), 0);
    EXPECT_EQ(over.WriteUint8(9), 0); // overwriting inside it works
    EXPECT_EQ(bytes[0], 9);

    // Without a block the code depends on the call: reading and rewinding report an invalid file,
    // writing reports no memory and seeking a bad parameter. FileEnd() still says 1, so a loop
    // that tests it stops.
    gCMemFile none(nullptr);
    EXPECT_EQ(none.ReadInt32(v), kErrInvalidFile);
    EXPECT_EQ(none.Rewind(), kErrInvalidFile);
    EXPECT_EQ(none.WriteInt32(1), kErrOutOfMemory);
    EXPECT_EQ(none.SetFilePos(0), kErrBadParam);
    EXPECT_EQ(none.FileEnd(), 1);
}

TEST(gCMemFile, StringWriters)
{
    const gCString ab = S(u"ab");
    // The line flag puts CR LF in front of the terminating 0, and the ASCII form stores one byte
    // per character, terminator included.
    struct Case {
        int fLine, fAscii;
        Bytes bytes;
    } cases[] = {
        {1, 0, {0x61, 0, 0x62, 0, 0x0D, 0, 0x0A, 0, 0, 0}},
        {0, 0, {0x61, 0, 0x62, 0, 0, 0}},
        {1, 1, {0x61, 0x62, 0x0D, 0x0A, 0}},
        {0, 1, {0x61, 0x62, 0}},
    };
    for (const Case& c : cases) {
        gCMemFile f;
        ASSERT_EQ(c.fAscii ? f.WriteAsciiString(ab, c.fLine) : f.WriteString(ab, c.fLine), 0);
        EXPECT_EQ(Contents(f), c.bytes);
    }
    gCMemFile f;
    // An empty string without the line flag writes nothing, not even a terminator, so a reader
    // will not find an entry for it. With the flag it takes six bytes.
    ASSERT_EQ(f.WriteString(gCString(), 0), 0);
    ASSERT_EQ(f.WriteAsciiString(gCString(), 0), 0);
    EXPECT_EQ(f.Length(), 0);
    ASSERT_EQ(f.WriteString(gCString(), 1), 0);
    EXPECT_EQ(Contents(f), (Bytes{0x0D, 0, 0x0A, 0, 0, 0}));

    // Text as ASCII: WriteString writes 8 bits and ReadString reads them back.
    gCMemFile a;
    a.SetReadWriteTextAsAscii(1);
    ASSERT_EQ(a.WriteString(S(u"caf\u00E9"), 0), 0);
    // The accented letter is stored as the single Mac Roman byte 0x8E. The mode belongs to the
    // file object, so reading the text back needs the same setting.
    EXPECT_EQ(Contents(a), (Bytes{'c', 'a', 'f', 0x8E, 0}));
    a.Rewind();
    gCString back;
    ASSERT_EQ(a.ReadString(back), 0);
    EXPECT_EQ(Text(back), u"caf\u00E9");
}

TEST(gCMemFile, Utf16StringReader)
{
    gCMemFile f;
    Load(f, {'a', 0, 'b', 0, 0x0D, 0, 0x0A, 0, 0, 0, 'c', 0, 'd', 0, 0, 0, 'e', 0, 0x0A, 0, 0x0D, 0, 'z'});
    gCString s;
    ASSERT_EQ(f.ReadString(s), 0);
    EXPECT_EQ(Text(s), u"ab");
    // Reading stops right after CR LF, so the 0 unit behind it becomes an empty string of its own.
    // Text written with the line flag therefore takes two reads to pass.
    EXPECT_EQ(f.GetFilePos(), 8); // the 0 unit is next
    ASSERT_EQ(f.ReadString(s), 0);
    EXPECT_EQ(Text(s), u"");
    ASSERT_EQ(f.ReadString(s), 0);
    EXPECT_EQ(Text(s), u"cd");
    // Here the 0 unit itself ended the string and was consumed.
    EXPECT_EQ(f.GetFilePos(), 16);
    ASSERT_EQ(f.ReadString(s), 0);
    EXPECT_EQ(Text(s), u"e"); // LF CR ends it too
    // One byte cannot form a 16-bit unit. The read succeeds with empty text and uses the byte up,
    // and only the next read fails.
    ASSERT_EQ(f.ReadString(s), 0); // a lone odd byte
    EXPECT_EQ(Text(s), u"");
    EXPECT_EQ(f.FileEnd(), 1);
    EXPECT_EQ(f.ReadString(s), kErrFileReadWrite);
}

TEST(gCMemFile, AsciiStringReaders)
{
    gCMemFile f;
    Load(f, {'a', 'b', 0x0D, 0x0A, 0, 'x', 0x0A, 0x0D, 0, 'a', 'b', 'c'});
    gCString s;
    // This reader runs on to the 0 byte, which it consumes, and turns CR LF or LF CR into one line
    // feed that stays in the text.
    ASSERT_EQ(f.ReadAsciiString(s), 0);
    EXPECT_EQ(Text(s), u"ab\n");
    ASSERT_EQ(f.ReadAsciiString(s), 0);
    EXPECT_EQ(Text(s), u"x\n");
    // The last text has no 0 byte. The end of the data closes it without an error.
    ASSERT_EQ(f.ReadAsciiString(s), 0);
    EXPECT_EQ(Text(s), u"abc");
    EXPECT_EQ(f.GetFilePos(), f.Length());
    EXPECT_EQ(f.ReadAsciiString(s), kErrFileReadWrite);

    gCMemFile g;
    Load(g, {'a', 0x0D, 0x0A, 'b', 0});
    // This variant returns after the line break, so b is left for the next call.
    ASSERT_EQ(g.ReadAsciiStringStopOnReturn(s), 0);
    EXPECT_EQ(Text(s), u"a\n");
    ASSERT_EQ(g.ReadAsciiStringStopOnReturn(s), 0);
    EXPECT_EQ(Text(s), u"b");
}

TEST(gCMemFile, Utf16LineReaderFollowsByteOrderMarks)
{
    gCMemFile f;
    Load(f, {0xFF, 0xFE, 'a', 0, 0x0D, 0, 0x0A, 0, 'b', 0});
    gCString s;
    // The mark FF FE is skipped and does not appear in the text. The line end is kept as a single
    // line feed.
    ASSERT_EQ(f.ReadString2(s), 0);
    EXPECT_EQ(Text(s), u"a\n");
    ASSERT_EQ(f.ReadString2(s), 0);
    EXPECT_EQ(Text(s), u"b");
    EXPECT_EQ(f.Swap(), 0);

    gCMemFile g;
    Load(g, {0xFE, 0xFF, 0, 'a', 0, 0x0D, 0, 0x0A, 0, 'c', 0, 0x0D});
    // The mark FE FF says the high byte comes first, so 00 61 is the letter a. Swap() then reports
    // 1.
    ASSERT_EQ(g.ReadString2(s), 0);
    EXPECT_EQ(Text(s), u"a\n");
    EXPECT_EQ(g.Swap(), 1);
    ASSERT_EQ(g.ReadString2(s), 0); // still swapped; a final CR stays a CR
    EXPECT_EQ(Text(s), u"c\r");
    EXPECT_EQ(g.ReadString2(s), kErrFileReadWrite);

    gCMemFile h; // lone CR and lone LF end lines; a 0 unit ends one unseen
    Load(h, {'x', 0, 0x0D, 0, 'y', 0, 0x0A, 0, 'z', 0, 0, 0, 'w', 0});
    // After a lone CR the next unit belongs to the following line and must not be lost, as y
    // shows.
    for (const char16_t* want : {u"x\n", u"y\n", u"z", u"w"}) {
        ASSERT_EQ(h.ReadString2(s), 0);
        EXPECT_EQ(Text(s), want);
    }
}

TEST(gCMemFile, Utf16LineReaderKeepsLongLinesWhole)
{
    std::u16string line(3000, u'q');
    // The different first and last letters reveal a piece that is lost or out of place. The line
    // takes 6000 bytes, well past the 2048 a new file has room for.
    line[0] = u'A';
    line[2999] = u'Z';
    gCMemFile f;
    ASSERT_EQ(f.WriteString(S((line + u"\r\nnext").c_str()), 0), 0);
    f.Rewind();
    gCString s;
    ASSERT_EQ(f.ReadString2(s), 0);
    EXPECT_EQ(Text(s), line + u"\n");
    ASSERT_EQ(f.ReadString2(s), 0);
    EXPECT_EQ(Text(s), u"next");
}
