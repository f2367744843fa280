/*
 * Tests the manager that holds the current gradient, a global set and a local set. Gradients go in
 * and out through ProcessData, through set records written and read on a stream, and through
 * imported Photoshop files. The tests check who owns a copy, how long the records are, which
 * malformed sets are refused and which set an import fills.
 */
#include "GradientTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "support/ScratchFolder.h"

using namespace gradient_test;

namespace {

// Positions are i / nPoints, so the last point stays short of 1: two points lie at 0 and 0.5, five
// at 0 to 0.8.
CPVGradient Named(const char16_t* name, int nPoints = 2)
{
    CPVGradient g;
    g.m_Name = name;
    for (int i = 0; i < nPoints; ++i)
        AddColour(g, float(i) / float(nPoints), 0.1f, 0.2f, 0.3f);
    return g;
}

// A set record's payload from its header: the stream at the payload.
int64_t AtPayload(gCMemFile& s)
{
    // LoadGradients expects the stream just past the 12-byte header and takes the payload length
    // as an argument, so both are prepared here.
    s.Rewind();
    unsigned int tag = 0;
    long long length = 0;
    s.ReadUint32(tag);
    s.ReadInt64(length);
    return length;
}

} // namespace

TEST(GradientManager, CurrentGradientIsSetAsACopyAndGot)
{
    CGradientManager manager;
    CPVGradient source = Named(u"Mine");
    const CPVGradient* pSource = &source;
    // The data is the address of a pointer to the gradient, and the size is that of the pointer. A
    // last argument of 1 sets, 0 gets.
    EXPECT_EQ(manager.ProcessData(CGradientManager::kIdCurrentGradient, &pSource, sizeof pSource, 1), kErrNone);
    source.m_Name = u"Changed";
    EXPECT_EQ(manager.CurrentGradient().m_Name.Utf8(), "Mine");
    CPVGradient* pGot = nullptr;
    EXPECT_EQ(manager.ProcessData(CGradientManager::kIdCurrentGradient, &pGot, sizeof pGot, 0), kErrNone);
    // Getting hands out the manager's own gradient, not a copy, so changes through the pointer
    // would reach the manager.
    EXPECT_EQ(pGot, &manager.CurrentGradient());
    // A get with no buffer and an unknown ID both count as success.
    EXPECT_EQ(manager.ProcessData(CGradientManager::kIdCurrentGradient, nullptr, 0, 0), kErrNone);
    EXPECT_EQ(manager.ProcessData(0x12345, &pGot, sizeof pGot, 1), kErrNone);
}

TEST(GradientManager, SetsAndTheCurrentGradientGoThroughThePreferencesRecords)
{
    CGradientManager manager;
    gCMemFile prefs;
    ASSERT_EQ(manager.ProcessData(CGradientManager::kIdWritePreferences, &prefs, 0, 1), kErrNone);
    // An empty set writes no record: only the current gradient.
    const int64_t nEmpty = prefs.Length();
    gCArray<CPVGradient> set;
    set.Add(Named(u"One"));
    set.Add(Named(u"Two", 5));
    ASSERT_EQ(manager.SetGlobalGradient(set, 0), kErrNone);
    // With 1 as its second argument the call adds to the set, so the two gradients become four.
    ASSERT_EQ(manager.SetGlobalGradient(set, 1), kErrNone);
    EXPECT_EQ(manager.GlobalGradients().GetSize(), 4);
    gCMemFile record;
    ASSERT_EQ(manager.SaveGradients(record, CGradientManager::kGlobal), kErrNone);
    const int64_t nLength = AtPayload(record);
    EXPECT_EQ(nLength, record.Length() - 12);
    CGradientManager other;
    // Saved from the global set and read into the local one: the record isn't tied to the set it
    // came from.
    ASSERT_EQ(other.LoadGradients(record, nLength, CGradientManager::kLocal), kErrNone);
    ASSERT_EQ(other.LocalGradients().GetSize(), 4);
    EXPECT_EQ(other.LocalGradients()[3].m_Name.Utf8(), "Two");
    EXPECT_EQ(other.LocalGradients()[3].m_aColourPoints.GetSize(), 5);
    EXPECT_EQ(record.GetFilePos(), record.Length());
    gCMemFile none;
    // The load filled only the local set, so the global one is still empty and writes no bytes.
    EXPECT_EQ(other.SaveGradients(none, CGradientManager::kGlobal), kErrNone);
    EXPECT_EQ(none.Length(), 0);
    // The current gradient's header takes 12 bytes, its empty name record 12 and its smooth amount
    // 16: 40 in all.
    EXPECT_EQ(nEmpty, 12 + 12 + 16);
}

TEST(GradientManager, MalformedSetsAreRefused)
{
    struct Case {
        const char* what;
        uint32_t count, tag;
        int64_t length;
        // Gradients in the set after the refusal. It matches the declared count even when the
        // first gradient is bad; only a count over the limit leaves the set empty.
        int size;
    } cases[] = {
        {"count above the limit", 100001, 0xff004382, 10, 0},
        {"the current gradient's tag inside", 2, 0xff004383, 10, 2},
        {"a gradient of more than 10000 bytes", 1, 0xff004382, 10001, 1},
        {"a gradient of negative length", 1, 0xff004382, -5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCMemFile s;
        s.WriteUint32(c.count);
        s.WriteUint32(c.tag);
        s.WriteInt64(c.length);
        // The stated number of bytes really follows, so 10001 is refused for its size and not for
        // missing data. The max keeps -5 from turning into a huge unsigned size.
        std::vector<unsigned char> pad(size_t(std::max<int64_t>(c.length, 0)), 0);
        s.WriteBlock(pad.data(), int64_t(pad.size()));
        s.Rewind();
        CGradientManager manager;
        EXPECT_EQ(manager.LoadGradients(s, s.Length(), CGradientManager::kGlobal), kErrInvalidFile);
        EXPECT_EQ(manager.GlobalGradients().GetSize(), c.size);
    }
    // What a set cannot read back is not written either.
    CGradientManager manager;
    gCArray<CPVGradient> big;
    // Each colour point takes 84 bytes with its header, so 200 of them come to 16800, well over
    // the limit.
    big.Add(Named(u"Big", 200));
    ASSERT_GT(big[0].BlockSize(), CGradientManager::kMaxGradientBytes);
    manager.SetGlobalGradient(big, 0);
    gCMemFile s;
    EXPECT_EQ(manager.SaveGradients(s, CGradientManager::kGlobal), kErrInvalidFile);
}

TEST(GradientManager, ImportTakesPhotoshopGradientsIntoTheGlobalSet)
{
    ScratchFolder folder;
    const auto write = [&](const char* name, const std::vector<unsigned char>& bytes) {
        // The temporary stream is destroyed at the end of the statement, which closes the file
        // before its path is handed out.
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            std::streamsize(bytes.size()));
        gCString path;
        path.CopyStringUtf8(folder / name);
        return gCFRef(path);
    };
    // Version 3, one gradient named "A" with no stops.
    const std::vector<unsigned char> v3 = {'8', 'B', 'G', 'R', 0, 3, 0, 1, 1, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<unsigned char> none = {'8', 'B', 'G', 'R', 0, 3, 0, 0};
    CGradientManager manager;
    gCFRef empty = write("none.grd", none);
    // A file with a valid header and no gradients is a success that adds nothing.
    EXPECT_EQ(manager.ImportGradient(&empty, nullptr), kErrNone);
    EXPECT_EQ(manager.GlobalGradients().GetSize(), 0);
    gCArray<CPVGradient> mine;
    gCFRef one = write("one.grd", v3);
    // Given an array, the import fills that and leaves the global set alone; with null the
    // gradients go to the global set.
    EXPECT_EQ(manager.ImportGradient(&one, &mine), kErrNone);
    EXPECT_EQ(mine.GetSize(), 1);
    EXPECT_EQ(manager.GlobalGradients().GetSize(), 0);
    EXPECT_EQ(manager.ImportGradient(&one, nullptr), kErrNone);
    ASSERT_EQ(manager.GlobalGradients().GetSize(), 1);
    EXPECT_EQ(manager.GlobalGradients()[0].m_Name.Utf8(), "A");
}
