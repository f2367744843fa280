#include "TrfTestFiles.h"
#include "base/gCFile.h"
#include "framework/CResourcePool.h"
#include "framework/gCResourceIndex.h"
#include "framework/gCResourceObject.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

gCString Text(const char16_t* text) {
    gCString s;
    s = text;
    return s;
}

// A resource file written to a temporary folder and opened for reading.
class ResourceFileTest : public ::testing::Test {
protected:
    void Open(const TrfBytes& bytes) {
        const auto path = m_folder / "test.trf";
        bytes.WriteTo(path);
        (void)m_file.Close();
        gCString name;
        name.CopyStringUtf8(path);
        ASSERT_EQ(m_file.Open(name, kOpenReadOnly), 0);
    }
    // The four data bytes that follow the name of the record the file stands at.
    std::string DataHere() {
        std::string data(4, '\0');
        EXPECT_EQ(m_file.ReadBlock(data.data(), 4), 0);
        return data;
    }

    ScratchFolder m_folder;
    gCFile m_file;
    gCResourceObject m_object;
};

// vers 2; imag 5 "first"; text 7 with no name; imag 5 "dup"; text 5 "five".
TrfBytes SampleFile() {
    TrfBytes b;
    b.Version(2)
        .Record("imag", 5, u"first", "AAAA")
        .Record("text", 7, u"", "BBBB")
        .Record("imag", 5, u"dup", "CCCC")
        .Record("text", 5, u"five", "DDDD");
    return b;
}
// Offsets of the records of SampleFile.
constexpr int kFirst = 12, kNoName = kFirst + 16 + 10 + 4, kDup = kNoName + 16 + 4, kFive = kDup + 16 + 6 + 4;

TEST_F(ResourceFileTest, IndexListsObjectRecordsInFileOrder) {
    Open(SampleFile());
    gCResourceIndex index;
    ASSERT_EQ(index.SetupIndex(&m_file), 0);
    EXPECT_EQ(index.Version(), 2);
    ASSERT_EQ(index.GetCount(), 4);
    EXPECT_EQ(index.GetEntry(0).m_nLocation, kFirst);
    EXPECT_EQ(index.GetEntry(1).m_strName.Length(), 0);
    // Duplicate ids give the first record, whatever its type.
    EXPECT_EQ(index.GetLocation(5), kFirst);
    EXPECT_EQ(index.GetLocation(Text(u"dup")), kDup);
    EXPECT_EQ(index.GetLocation(gCString()), kNoName);
    EXPECT_EQ(index.GetLocation(Text(u"Dup")), -1);
    EXPECT_EQ(index.GetLocation(99), -1);
    index.ClearContents();
    EXPECT_EQ(index.GetCount(), 0);
}

TEST_F(ResourceFileTest, IndexWithoutVersionRecordIsVersionOne) {
    TrfBytes b;
    b.Record("font", 1, u"f");
    Open(b);
    gCResourceIndex index;
    ASSERT_EQ(index.SetupIndex(&m_file), 0);
    EXPECT_EQ(index.Version(), 1);
    EXPECT_EQ(index.GetLocation(1), 0);
    gCFile closed;
    EXPECT_EQ(index.SetupIndex(&closed), kErrBadParam);
    EXPECT_EQ(index.SetupIndex(nullptr), kErrBadParam);
}

TEST_F(ResourceFileTest, FindBlockByIdWalksOnAndWrapsToTheStart) {
    Open(SampleFile());
    // From the start: passes the version record, finds the first of the duplicates.
    ASSERT_EQ(m_object.FindBlock(gFourCC("imag"), 5, &m_file), 0);
    EXPECT_EQ(DataHere(), "AAAA");
    EXPECT_EQ(m_object.ResourceID(), 5u);
    EXPECT_TRUE(m_object.ResourceName() == Text(u"first"));
    // From the current position: the next one.
    ASSERT_EQ(m_object.FindBlock(gFourCC("imag"), 5, &m_file), 0);
    EXPECT_EQ(DataHere(), "CCCC");
    // Past the last one: wraps back to the first.
    ASSERT_EQ(m_object.FindBlock(gFourCC("imag"), 5, &m_file), 0);
    EXPECT_EQ(DataHere(), "AAAA");
}

TEST_F(ResourceFileTest, IndexPlacesFileAtSameIdOfAnotherType) {
    TrfBytes b;
    b.Record("text", 3, u"t", "TTTT").Record("imag", 3, u"i", "IIII");
    Open(b);
    gCResourceIndex index;
    ASSERT_EQ(index.SetupIndex(&m_file), 0);
    ASSERT_EQ(m_file.SetFilePos(index.GetLocation(3)), 0);
    ASSERT_EQ(m_object.FindBlock(gFourCC("imag"), 3, &m_file), 0);
    EXPECT_EQ(DataHere(), "IIII");
}

TEST_F(ResourceFileTest, FindBlockByName) {
    Open(SampleFile());
    ASSERT_EQ(m_object.FindBlock(gFourCC("text"), gCString(), &m_file), 0);
    EXPECT_EQ(DataHere(), "BBBB");
    EXPECT_EQ(m_object.ResourceID(), 7u);
    ASSERT_EQ(m_object.FindBlock(gFourCC("text"), Text(u"five"), &m_file), 0);
    EXPECT_EQ(DataHere(), "DDDD");
    EXPECT_EQ(m_object.ResourceID(), 5u);
    // A named record never matches an empty name, nor another type.
    ASSERT_EQ(m_file.Rewind(), 0);
    EXPECT_EQ(m_object.FindBlock(gFourCC("imag"), gCString(), &m_file), kErrResourceNotFound);
    EXPECT_EQ(m_object.FindBlock(gFourCC("imag"), Text(u"five"), &m_file), kErrResourceNotFound);
}

TEST_F(ResourceFileTest, MissingRecordFromTheMiddleGivesNotFoundAndKeepsObject) {
    Open(SampleFile());
    ASSERT_EQ(m_file.SetFilePos(kDup), 0);
    EXPECT_EQ(m_object.FindBlock(gFourCC("imag"), 6, &m_file), kErrResourceNotFound);
    EXPECT_EQ(m_object.ResourceID(), 0u);
    EXPECT_EQ(m_object.ResourceName().Length(), 0);
    // A position at or past the end rewinds first.
    ASSERT_EQ(m_file.SetFilePos(kFive + 1000), 0);
    EXPECT_EQ(m_object.FindBlock(gFourCC("text"), 5, &m_file), 0);
}

TEST_F(ResourceFileTest, FindBlockNeedsAnOpenFile) {
    gCFile closed;
    EXPECT_EQ(m_object.FindBlock(gFourCC("imag"), 1, &closed), kErrInvalidFile);
    // Without an application there is no main resource file either.
    EXPECT_EQ(m_object.FindBlock(gFourCC("imag"), 1, nullptr), kErrInvalidFile);
}

TEST_F(ResourceFileTest, UpToEightTrailingBytesAreNotARecord) {
    for (size_t extra = 1; extra <= 8; ++extra) {
        TrfBytes b = SampleFile();
        b.Bytes(std::string(extra, '\x7F'));
        Open(b);
        gCResourceIndex index;
        EXPECT_EQ(index.SetupIndex(&m_file), 0) << extra;
        EXPECT_EQ(index.GetCount(), 4) << extra;
        ASSERT_EQ(m_file.SetFilePos(kFive), 0);
        EXPECT_EQ(m_object.FindBlock(gFourCC("imag"), 6, &m_file), kErrResourceNotFound) << extra;
        EXPECT_EQ(m_object.FindBlock(gFourCC("text"), 7, &m_file), 0) << extra;
    }
}

// Damaged files give kErrResourceRead from the index and from the walk, and never stall.
// A damaged name leaves the record's frame intact: a walk for another type
// passes over it and ends as usual.
TEST_F(ResourceFileTest, DamagedRecordsGiveReadError) {
    struct Case {
        const char* what;
        TrfBytes bytes;
        int nOtherType; // the walk for a type that is not there
    };
    auto header = [](int32_t length) {
        TrfBytes b;
        b.Record("imag", 1, u"ok", "OKOK").Uint32(gFourCC("imag")).Int32(length);
        return b;
    };
    std::vector<Case> cases;
    cases.push_back({"negative length back onto itself", header(-8).Int32(2).Line(u"x"), kErrResourceRead});
    cases.push_back({"negative length", header(-100000).Int32(2).Line(u"x"), kErrResourceRead});
    cases.push_back({"length past the end", header(1000).Int32(2).Line(u"x"), kErrResourceRead});
    cases.push_back({"length smaller than id and line end", header(4).Int32(2).Int32(0), kErrResourceRead});
    cases.push_back({"zero length", header(0).Int32(2).Int32(0), kErrResourceRead});
    cases.push_back({"name without line end", header(10).Int32(2).Bytes("abcdef"), kErrResourceNotFound});
    cases.push_back({"name running past its record", header(8).Int32(2).Bytes("ab").Line(u"rest"), kErrResourceRead}); // its rest lies where the next header belongs
    cases.push_back({"record cut after its header", header(8).Bytes("x"), kErrResourceRead});
    TrfBytes vers;
    vers.Record("imag", 1, u"ok").Uint32(gFourCC("vers")).Int32(4).Bytes("v");
    cases.push_back({"version record cut short", vers, kErrResourceRead});
    TrfBytes versLength;
    versLength.Record("imag", 1, u"ok").Uint32(gFourCC("vers")).Int32(-12).Int32(2).Int32(0);
    cases.push_back({"version record with negative length", versLength, kErrResourceRead});

    for (const Case& c : cases) {
        Open(c.bytes);
        gCResourceIndex index;
        EXPECT_EQ(index.SetupIndex(&m_file), kErrResourceRead) << c.what;
        EXPECT_EQ(index.GetCount(), 1) << c.what; // the record before the damage stays
        ASSERT_EQ(m_file.Rewind(), 0);
        EXPECT_EQ(m_object.FindBlock(gFourCC("imag"), 2, &m_file), kErrResourceRead) << c.what;
        ASSERT_EQ(m_file.Rewind(), 0);
        EXPECT_EQ(m_object.FindBlock(gFourCC("text"), Text(u"x"), &m_file), c.nOtherType) << c.what;
        // The intact record before the damage is still found from the start.
        ASSERT_EQ(m_file.Rewind(), 0);
        EXPECT_EQ(m_object.FindBlock(gFourCC("imag"), 1, &m_file), 0) << c.what;
    }
}

// Counts its own destruction.
class CountedObject : public gCResourceObject {
public:
    CountedObject(uint32_t id, const char16_t* name, std::vector<uint32_t>& log) : m_log(log) {
        SetResourceID(id);
        SetResourceName(Text(name));
    }
    ~CountedObject() override { m_log.push_back(ResourceID()); }

private:
    std::vector<uint32_t>& m_log;
};

TEST(ResourcePoolTest, PoolOwnsItsObjects) {
    std::vector<uint32_t> deleted;
    auto* a = new CountedObject(1, u"a", deleted);
    auto* b = new CountedObject(2, u"", deleted);
    auto* c = new CountedObject(1, u"c", deleted);
    {
        CResourcePool pool;
        EXPECT_EQ(pool.GetResourceAtIndex(0), nullptr);
        EXPECT_EQ(pool.Add(nullptr), kErrBadParam);
        ASSERT_EQ(pool.Add(a), 0);
        ASSERT_EQ(pool.Add(b), 0);
        ASSERT_EQ(pool.Add(c), 0);
        EXPECT_EQ(a->IsPooled(), 1);
        EXPECT_EQ(pool.FindByID(1), a);
        EXPECT_EQ(pool.FindByID(3), nullptr);
        EXPECT_EQ(pool.FindByName(gCString()), b);
        EXPECT_EQ(pool.FindByName(Text(u"C")), nullptr);
        EXPECT_EQ(pool.GetIndex(c), 2);
        EXPECT_EQ(pool.GetResourceAtIndex(-4), a);
        EXPECT_EQ(pool.GetResourceAtIndex(9), c);

        pool.RemoveAt(0);
        pool.RemoveAt(7);
        EXPECT_EQ(a->IsPooled(), 0);
        EXPECT_EQ(pool.GetIndex(a), -1);
        EXPECT_TRUE(deleted.empty());
        pool.DestroyAt(1); // c
        pool.DestroyAt(5);
        EXPECT_EQ(deleted, std::vector<uint32_t>{1});
        EXPECT_EQ(pool.GetCount(), 1);
    }
    EXPECT_EQ(deleted, (std::vector<uint32_t>{1, 2}));
    delete a;
}

} // namespace
