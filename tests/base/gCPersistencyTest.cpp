/*
 * Pins down the bytes of tagged records and the way a reader walks them. A record is a 4-byte tag
 * and an 8-byte length, both low byte first, followed by the payload; the payload of a group is
 * itself a row of records. Tests write through gCPersistencyUtils into a memory stream or lay out
 * bytes by hand, compare the raw contents, then rewind and let a Recorder load them.
 * LoadPersistencyData hands each accepted child to ParseLoadBlock, where the Recorder notes what
 * it was given.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCImageCodec.h"
#include "support/TestStrings.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Call = std::pair<int, long long>;

// Copies the stream from its first byte to its length, wherever the position stands.
Bytes Contents(gCMemFile& f)
{
    return Bytes(f.Data(), f.Data() + f.Length());
}


// A memory stream that writes strings the way a file stream does (no closing 0).
class FileKindStream : public gCMemFile {
public:
    // Changing the kind is enough to select the file form of strings; the bytes still lie in
    // memory, where Contents can read them.
    FileKindStream() { m_nStreamKind = kKindFile; }
};

// Records every child; reads Int32 payloads of tag 1; tag 9 misreads on
// purpose (20 bytes whatever its length); nGroupTag is loaded by pChild.
class Recorder : public gCPersistencyUtils {
public:
    // Called with the stream standing at the child's payload. Reading too little or too much here
    // is allowed, because the caller finds the next child from the stored length.
    int ParseLoadBlock(gCStream& s, int nTag, long long nLength) override
    {
        m_calls.push_back({nTag, nLength});
        // The header has already been read at this point, so the child gets the payload length
        // instead of kReadHeader.
        if (pChild && nTag == nGroupTag)
            return m_nChildResult = pChild->LoadPersistencyData(s, nLength);
        if (nTag == 1) {
            // Reads four bytes whatever nLength says, which the test with a one-byte payload makes
            // use of.
            int v = 0;
            if (s.ReadInt32(v) == 0)
                m_values.push_back(v);
        }
        if (nTag == 9) {
            unsigned char junk[20];
            s.ReadBlock(junk, 20);
        }
        // An unhandled tag is no error either, so the load continues with the next record.
        return 0;
    }

    std::vector<Call> m_calls;
    std::vector<int> m_values;
    // Not owned; the test keeps the inner Recorder alive while the outer one loads.
    Recorder* pChild = nullptr;
    int nGroupTag = -1;
    int m_nChildResult = -1;
};

void Load(gCMemFile& f, const Bytes& bytes)
{
    ASSERT_EQ(f.WriteBlock(bytes.data(), static_cast<long long>(bytes.size())), 0);
    // Writing leaves the position at the end, where a load would find nothing.
    ASSERT_EQ(f.Rewind(), 0);
}

// A group record written with BeginRecord and EndRecord around fnChildren.
template <class Fn>
void WriteGroup(gCMemFile& f, int nTag, Fn fnChildren)
{
    long long nPayload = 0;
    // nPayload carries what EndRecord needs to fill in the length once the children are written.
    // Each group has its own variable, so groups can be nested.
    ASSERT_EQ(gCPersistencyUtils::BeginRecord(f, nTag, nPayload), 0);
    fnChildren();
    ASSERT_EQ(gCPersistencyUtils::EndRecord(f, nPayload), 0);
}

// Builds the 12 header bytes by hand, so expected data does not depend on the writer under test.
// Header(2, 36) starts 02 00 00 00 24 00, and a negative length becomes its two's complement, so
// malformed headers can be made too.
Bytes Header(unsigned tag, long long length)
{
    Bytes b;
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(tag >> (8 * i)));
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<unsigned char>(static_cast<unsigned long long>(length) >> (8 * i)));
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(gCPersistencyUtils, ValueRecordsHaveTheirFixedLengths)
{
    gCMemFile f;
    ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 1, 7), 0);
    EXPECT_EQ(Contents(f), (Bytes{1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}));

    struct Case {
        // Lambdas without a capture convert to a plain function pointer. The type of the value in
        // each one picks the overload, and with it the payload length.
        int (*fnWrite)(gCMemFile&);
        long long nLength;
    } cases[] = {
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, 1.5f); }, 4},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, 1.5); }, 8},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, 'x'); }, 1},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, 5LL); }, 8},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, (unsigned char)5); }, 1},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, 5u); }, 4},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, 5ULL); }, 8},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, gCPoint{1, 2}); }, 8},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, gCRPoint{1, 2}); }, 8},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, C3RPoint{1, 2, 3}); }, 12},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, gCRect{}); }, 16},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, gCRRect{}); }, 16},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyData(&s, 2, CLine{}); }, 16},
        {[](gCMemFile& s) { return gCPersistencyUtils::WritePersistencyBlock(&s, 2, "abc", 3); }, 3},
    };
    for (const Case& c : cases) {
        gCMemFile s;
        ASSERT_EQ(c.fnWrite(s), 0);
        // The 12 is the header, which comes before every payload.
        EXPECT_EQ(s.Length(), 12 + c.nLength);
        s.Rewind();
        unsigned tag = 0;
        long long length = 0;
        ASSERT_EQ(s.ReadUint32(tag) | s.ReadInt64(length), 0);
        EXPECT_EQ(length, c.nLength);
    }

    EXPECT_EQ(gCPersistencyUtils::WritePersistencyData(nullptr, 1, 7), kErrBadParam);
    gCMemFile g;
    EXPECT_EQ(gCPersistencyUtils::WritePersistencyBlock(&g, 1, nullptr, 3), kErrBadParam);
    EXPECT_EQ(gCPersistencyUtils::WritePersistencyBlock(&g, 1, "abc", -1), kErrBadParam);
    // Refused calls write nothing, not even a header, so the stream stays usable for further
    // records.
    EXPECT_EQ(g.Length(), 0);
}

TEST(gCPersistencyUtils, NestedGroupIsReadChildByChild)
{
    gCMemFile f;
    WriteGroup(f, 2, [&] {
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 1, 7), 0);
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 3, 9LL), 0);
    });
    // The group length counts its children with their headers: 12 + 4 for the first and 12 + 8 for
    // the second make 36.
    const Bytes expected = Cat({Header(2, 36), Header(1, 4), {7, 0, 0, 0}, Header(3, 8), {9, 0, 0, 0, 0, 0, 0, 0}});
    EXPECT_EQ(Contents(f), expected);

    f.Rewind();
    Recorder r;
    EXPECT_EQ(r.LoadPersistencyData(f, gCPersistencyUtils::kReadHeader), 0);
    EXPECT_EQ(r.m_calls, (std::vector<Call>{{1, 4}, {3, 8}}));
    EXPECT_EQ(r.m_values, (std::vector<int>{7}));
    // The reader stops right behind the group: 12 for its header plus 36.
    EXPECT_EQ(f.GetFilePos(), 48);

    // With the header already read by the caller.
    ASSERT_EQ(f.SetFilePos(12), 0);
    Recorder r2;
    EXPECT_EQ(r2.LoadPersistencyData(f, 36), 0);
    EXPECT_EQ(r2.m_calls.size(), 2u);

    // At the end of the data there is nothing to read, which is no error.
    Recorder r3;
    EXPECT_EQ(r3.LoadPersistencyData(f, gCPersistencyUtils::kReadHeader), 0);
    gCMemFile empty;
    EXPECT_EQ(r3.LoadPersistencyData(empty, gCPersistencyUtils::kReadHeader), 0);
    EXPECT_TRUE(r3.m_calls.empty());
}

TEST(gCPersistencyUtils, StringRecordLengthIsTheBytesWritten)
{
    gCMemFile mem;
    ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&mem, 4, S(u"ab")), 0);
    // Ten bytes are five characters of two bytes each: a, b, CR, LF and the closing 0.
    EXPECT_EQ(Contents(mem), Cat({Header(4, 10), {0x61, 0, 0x62, 0, 0x0D, 0, 0x0A, 0, 0, 0}}));

    FileKindStream file;
    ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&file, 4, S(u"ab")), 0);
    // The file kind leaves out the closing 0, so the length is 8. A length worked out from the
    // text alone would be wrong for one of the two kinds.
    EXPECT_EQ(Contents(file), Cat({Header(4, 8), {0x61, 0, 0x62, 0, 0x0D, 0, 0x0A, 0}}));

    gCMemFile ascii;
    ascii.SetReadWriteTextAsAscii(1);
    ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&ascii, 4, S(u"ab")), 0);
    EXPECT_EQ(Contents(ascii), Cat({Header(4, 5), {0x61, 0x62, 0x0D, 0x0A, 0}}));

    FileKindStream asciiFile;
    asciiFile.SetReadWriteTextAsAscii(1);
    ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&asciiFile, 4, S(u"ab")), 0);
    EXPECT_EQ(Contents(asciiFile), Cat({Header(4, 4), {0x61, 0x62, 0x0D, 0x0A}}));

    // The 8-bit form is cut at 2047 bytes: the length follows the bytes, so
    // the next record is still found.
    gCMemFile longAscii;
    longAscii.SetReadWriteTextAsAscii(1);
    const std::u16string text(3000, u'x');
    WriteGroup(longAscii, 2, [&] {
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&longAscii, 4, S(text.c_str())), 0);
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&longAscii, 1, 5), 0);
    });
    longAscii.Rewind();
    Recorder r;
    EXPECT_EQ(r.LoadPersistencyData(longAscii, gCPersistencyUtils::kReadHeader), 0);
    // The 3000 letters are cut to 2047, and CR, LF and the closing 0 make 2050. Had the length
    // been taken from the full text, the reader would have stepped past the int record that
    // follows.
    EXPECT_EQ(r.m_calls, (std::vector<Call>{{4, 2047 + 3}, {1, 4}}));
    EXPECT_EQ(r.m_values, (std::vector<int>{5}));

    // Either payload reads back as the text through a memory stream.
    for (gCMemFile* p : {static_cast<gCMemFile*>(&mem), static_cast<gCMemFile*>(&file)}) {
        // Position 12 skips the record header. The line end in the payload does not come back as
        // part of the text, and the file form is read to the end of the data, having no closing 0.
        ASSERT_EQ(p->SetFilePos(12), 0);
        gCString s;
        ASSERT_EQ(p->ReadString(s), 0);
        EXPECT_EQ(s, S(u"ab"));
    }
}

TEST(gCPersistencyUtils, SmallAndEmptyGroupsAreRead)
{
    // One int child (payload 16) and an empty group followed by a sibling.
    gCMemFile f;
    WriteGroup(f, 2, [&] {
        // An empty group is a bare header with length 0. When that 0 is passed on to the inner
        // reader, it has to mean "no children" and not "read a header first".
        WriteGroup(f, 5, [] {});
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 1, 7), 0);
        WriteGroup(f, 5, [&] { ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 1, 8), 0); });
    });
    f.Rewind();
    Recorder inner;
    Recorder outer;
    outer.pChild = &inner;
    outer.nGroupTag = 5;
    EXPECT_EQ(outer.LoadPersistencyData(f, gCPersistencyUtils::kReadHeader), 0);
    // The second group has length 16, the header and value of its one int. The outer reader sees
    // the groups and its own int but not their children, so the 8 turns up only in inner.
    EXPECT_EQ(outer.m_calls, (std::vector<Call>{{5, 0}, {1, 4}, {5, 16}}));
    EXPECT_EQ(outer.m_values, (std::vector<int>{7}));
    EXPECT_EQ(inner.m_calls, (std::vector<Call>{{1, 4}}));
    EXPECT_EQ(inner.m_values, (std::vector<int>{8}));
    EXPECT_EQ(f.GetFilePos(), f.Length());
}

TEST(gCPersistencyUtils, UnknownAndMisreadChildrenDoNotDesynchronise)
{
    gCMemFile f;
    WriteGroup(f, 2, [&] {
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 77, 1.5), 0); // nobody handles 77
        // The Recorder reads 20 bytes for this one-byte payload, which takes it through the whole
        // next header and into its value.
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 9, 'x'), 0);  // read too far
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 1, 11), 0);
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 1, 'y'), 0); // 1 byte read as 4: runs over
        ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 1, 12), 0);
    });
    ASSERT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 1, 99), 0); // after the group
    f.Rewind();
    Recorder r;
    EXPECT_EQ(r.LoadPersistencyData(f, gCPersistencyUtils::kReadHeader), 0);
    // Each child arrives with its own stored length, even after a misread. The reader must
    // therefore set the position from the length after each child and not go on from where
    // ParseLoadBlock stopped.
    EXPECT_EQ(r.m_calls, (std::vector<Call>{{77, 8}, {9, 1}, {1, 4}, {1, 1}, {1, 4}}));
    // 0x179: the 'y' and three bytes of the next header; the next child is still found.
    EXPECT_EQ(r.m_values, (std::vector<int>{11, 0x179, 12}));
    // The record behind the group takes 12 + 4 bytes, and the overrun inside the group may not
    // touch it.
    EXPECT_EQ(f.GetFilePos(), f.Length() - 16); // at the record after the group
    unsigned tag = 0;
    long long length = 0;
    int value = 0;
    ASSERT_EQ(f.ReadUint32(tag) | f.ReadInt64(length) | f.ReadInt32(value), 0);
    EXPECT_EQ(value, 99);
}

// Fewer than 12 bytes cannot hold a group's header: the stream is exhausted,
// which is no error, and nothing is read.
TEST(gCPersistencyUtils, ShortRestBeforeAHeaderReadsNothing)
{
    const Bytes record = Cat({Header(2, 16), Header(1, 4), {7, 0, 0, 0}});
    for (size_t nLeft = 0; nLeft < 12; ++nLeft) {
        SCOPED_TRACE(nLeft);
        // Tries the short rest both at the very start of a stream and behind a complete record of
        // 28 bytes.
        for (long long nStart : {0LL, static_cast<long long>(record.size())}) {
            gCMemFile f;
            Load(f, Cat({Bytes(record.begin(), record.begin() + nStart), Bytes(nLeft, 0xEE)}));
            ASSERT_EQ(f.SetFilePos(nStart), 0);
            Recorder r;
            EXPECT_EQ(r.LoadPersistencyData(f, gCPersistencyUtils::kReadHeader), kErrNone);
            EXPECT_TRUE(r.m_calls.empty());
            // The position must not move, so the caller can still read the leftover bytes in
            // another way.
            EXPECT_EQ(f.GetFilePos(), nStart);
        }
    }
}

TEST(gCPersistencyUtils, MalformedRecordsAreRefused)
{
    const Bytes intChild = Cat({Header(1, 4), {7, 0, 0, 0}});
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<Call> calls; // children handed over before the refusal
        // A group refused for its own length leaves the stream right behind its header, at 12. A
        // bad child sends the reader to the end of the group, 12 plus its length: 28 for a length
        // of 16, 40 for 28 and 32 for 20.
        long long nEndPos;        // where the reader leaves the stream
    } cases[] = {
        {"group longer than the data", Cat({Header(2, 40), intChild}), {}, 12},
        {"negative group length", Cat({Header(2, -16), intChild}), {}, 12},
        {"payload too short for a header", Cat({Header(2, 4), {7, 0, 0, 0}}), {}, 12},
        {"negative child length", Cat({Header(2, 16), Header(1, -4), {7, 0, 0, 0}}), {}, 28},
        {"child past the group by 4", Cat({Header(2, 16), Header(1, 8), {7, 0, 0, 0}}), {}, 28},
        {"child past the group", Cat({Header(2, 28), intChild, Header(1, 1LL << 40)}), {{1, 4}}, 40},
        {"truncated child header", Cat({Header(2, 20), intChild, {1, 2, 3, 4}}), {{1, 4}}, 32},
        // The child fits the group but not the data: the group itself is refused.
        {"child claims 12 more than remain", Cat({Header(2, 16), Header(1, 16), {7, 0, 0, 0}}), {}, 28},
    };
    for (const Case& c : cases) {
        gCMemFile f;
        Load(f, c.bytes);
        Recorder r;
        EXPECT_EQ(r.LoadPersistencyData(f, gCPersistencyUtils::kReadHeader), kErrFileReadWrite) << c.name;
        // Children before the bad record have already been handed over and are not taken back, so
        // a failed load can leave an object partly filled.
        EXPECT_EQ(r.m_calls, c.calls) << c.name;
        EXPECT_EQ(f.GetFilePos(), c.nEndPos) << c.name;
    }

    // A negative size other than the header marker is refused too.
    gCMemFile f;
    Load(f, intChild);
    Recorder r;
    EXPECT_EQ(r.LoadPersistencyData(f, -5), kErrFileReadWrite);
    EXPECT_TRUE(r.m_calls.empty());
}

// An encoder that writes three bytes, or fails with a set code, and notes
// what it was given. The foundation never looks inside an image.
class RecordingCodec : public gCImageCodec {
public:
    // Registers the object as the installed codec. The destructor removes it again, so the writer
    // is not left with a pointer to a destroyed object.
    RecordingCodec() { Install(this); }
    ~RecordingCodec() override { Install(nullptr); }
    int ReadImage(gCStream&, CImage&) override { return kErrNotImplemented; }
    int ReadImage(gCStream&, CImage8&) override { return kErrNotImplemented; }
    int WriteImage(gCStream& stream, CImageBase* pImage, const gCString& formatName) override
    {
        m_pImage = pImage;
        m_sFormat = formatName.Utf8();
        // A set code returns before anything is written, so a failed encoding adds no payload
        // bytes.
        return m_nResult ? m_nResult : stream.WriteBlock("abc", 3);
    }
    int GetPixelRows(CImage&, int32_t&, int32_t&, std::vector<uint32_t>&) override { return kErrHandled; }
    int ReadImageBytes(const uint8_t*, size_t, CImage&) override { return kErrHandled; }

    int m_nResult = kErrNone;
    CImageBase* m_pImage = nullptr;
    std::string m_sFormat;
};

TEST(gCPersistencyUtils, ImageRecordHoldsWhatTheInstalledCodecWrote)
{
    int nImageSlot = 0;
    // Only an address to recognise, not an image. It works because the codec stores and compares
    // the pointer without looking behind it; using it as a CImageBase would be undefined.
    auto* pImage = reinterpret_cast<CImageBase*>(&nImageSlot);
    {
        // The inner block limits the codec's life, so that the last part of the test runs with
        // none installed.
        RecordingCodec codec;
        gCMemFile f;
        EXPECT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 6, pImage, S(u"PNG")), kErrNone);
        EXPECT_EQ(Contents(f), Cat({Header(6, 3), {'a', 'b', 'c'}}));
        EXPECT_EQ(codec.m_pImage, pImage);
        EXPECT_EQ(codec.m_sFormat, "PNG");

        codec.m_nResult = kErrBadParam;
        gCMemFile failed;
        EXPECT_EQ(gCPersistencyUtils::WritePersistencyData(&failed, 6, pImage, S(u"PNG")), kErrBadParam);
        // The header goes out before the encoder runs, so a failure leaves 12 bytes behind. With
        // length 0 they form an empty record that a reader can step over.
        EXPECT_EQ(Contents(failed), Header(6, 0)) << "a failed encoding keeps a zero length";
        EXPECT_EQ(gCPersistencyUtils::WritePersistencyData(nullptr, 6, pImage, S(u"PNG")), kErrBadParam);
    }
    gCMemFile f;
    EXPECT_EQ(gCPersistencyUtils::WritePersistencyData(&f, 6, pImage, S(u"PNG")), kErrNotImplemented);
    EXPECT_EQ(Contents(f), Header(6, 0)) << "no codec installed";
}
