/*
 * Checks a map cut into tiles of 128 x 128 elements, where a tile comes into being when it is
 * first asked for. The tests cover the slot layout, first touch from several threads at once, the
 * navigator that steps from tile to tile, and the stream form. A last argument of 1 to GetTile or
 * MoveTo looks without creating, which lets a test ask whether a tile exists without changing the
 * answer. Reading a stream must either replace the map or fail and leave it alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "base/gCMemFile.h"
#include "raster/CTileMap.h"

namespace {

using CWarpMap = CTileMapBase<gCRPoint>;

void ExpectRect(const gCRect& r, gCRect e)
{
    EXPECT_EQ(r.left, e.left);
    EXPECT_EQ(r.top, e.top);
    EXPECT_EQ(r.right, e.right);
    EXPECT_EQ(r.bottom, e.bottom);
}

TEST(TileMapTest, SizeSlotsAndCreationOnFirstTouch)
{
    // Slots are 256 / 128 + 1 = 3 columns by 100 / 128 + 1 = 1 row; a width that is an exact
    // multiple of 128 still gets the extra column.
    CTileMapBase<unsigned char> map(256, 100);
    EXPECT_EQ(map.m_fSized, 1);
    EXPECT_EQ(map.SlotCount(), 3);
    EXPECT_EQ(map.GetTile(1, 1), nullptr);  // noCreate leaves the slot empty
    EXPECT_EQ(map.GetTile(1, 1), nullptr);
    auto* pTile = map.GetTile(1, 0);
    ASSERT_NE(pTile, nullptr);
    EXPECT_EQ(pTile->Width(), 128);
    EXPECT_EQ(pTile->BitsPerPixel(), 8);
    const unsigned char* p = pTile->Elements();
    for (int i = 0; i < 128 * 128; ++i)
        ASSERT_EQ(p[i], 0);
    EXPECT_EQ(map.GetTile(1, 1), pTile);
    EXPECT_EQ(map.GetTile(3, 0), nullptr);  // outside the slots
    EXPECT_EQ(map.GetTile(-1, 0), nullptr);

    // The same size keeps the slots but deletes the tiles.
    EXPECT_EQ(map.SetSize(256, 100), 0);
    EXPECT_EQ(map.SlotCount(), 3);
    EXPECT_EQ(map.GetTile(1, 1), nullptr);
    // A refused size does not keep the old one: the map counts as unsized afterwards.
    EXPECT_EQ(map.SetSize(-1, 5), kErrBadParam);
    EXPECT_EQ(map.m_fSized, 0);
}

TEST(TileMapTest, ConcurrentFirstTouchCreatesEachTileOnce)
{
    // 512 / 128 + 1 = 5 in both directions, so 25 slots. Threads start at different slots to meet
    // in varying order, and write only to their own entry of seen, which is sized beforehand.
    CTileMapBase<unsigned short> map(512, 512);
    constexpr int kThreads = 8;
    std::vector<std::vector<void*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&map, &seen, t] {
            for (int s = 0; s < map.SlotCount(); ++s)
                seen[t].push_back(map.GetTile((s + t) % map.SlotCount(), 0));
        });
    for (auto& th : threads)
        th.join();
    for (int s = 0; s < map.SlotCount(); ++s) {
        void* pTile = map.GetTile(s, 1);
        ASSERT_NE(pTile, nullptr);
        // Thread t stored slot (s + t) % 25 at position s, so slot s is found at (s - t + 25) %
        // 25: for t = 3, slot 1 is at position 23.
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(seen[t][(s - t + map.SlotCount()) % map.SlotCount()], pTile);
    }
}

TEST(TileMapTest, ActiveBlocksBounds)
{
    CWarpMap map;
    ASSERT_EQ(map.SetSize(300, 300), 0);
    ExpectRect(map.GetActiveBlocksBounds(), {});
    // Slot 8 is the last of 3 x 3. Its tile would reach to 384, but the bounds are clipped to the
    // map's 300.
    map.GetTile(8, 0);
    ExpectRect(map.GetActiveBlocksBounds(), {256, 256, 300, 300});
    map.GetTileUnsafe(1, 0);
    ExpectRect(map.GetActiveBlocksBounds(), {128, 0, 300, 300});
}

TEST(TileMapTest, NavigatorWalksAcrossTilesWithinTheMap)
{
    CTileMapBase<unsigned char> map(300, 200);
    const gCRect big{-50, -50, 1000, 1000};
    CTileMapNavBase<unsigned char> nav(&map, &big);
    ExpectRect(nav.m_rcBounds, {0, 0, 300, 200});
    EXPECT_EQ(nav.m_nWidth, 300);
    EXPECT_EQ(nav.m_nHeight, 200);
    EXPECT_EQ(nav.MoveTo(10, 130, 1), nullptr);  // no tile yet
    unsigned char* p = nav.MoveTo(126, 130, 0);
    ASSERT_NE(p, nullptr);
    *p = 1;
    // The step from x = 127 to 128 leaves the first tile; Next(0) creates the neighbour and goes
    // on at its left column. Row 130 is row 2 of the second tile row.
    for (int x = 127; x < 131; ++x) {
        p = nav.Next(0);
        ASSERT_NE(p, nullptr);
        *p = uint8_t(x);
    }
    EXPECT_EQ(nav.m_nTileIndex, map.SlotOf(130, 130));
    nav.Unlock();
    EXPECT_EQ(map.GetTile(map.SlotOf(127, 130), 1)->Elements()[2 * 128 + 127], 127);
    EXPECT_EQ(map.GetTile(map.SlotOf(129, 130), 1)->Elements()[2 * 128 + 1], 129);
    EXPECT_EQ(nav.MoveTo(300, 0, 0), nullptr);  // outside the area
}

// A 200 x 100 map with one tile: the header, 2 presence bytes and one tile.
void FillSample(CWarpMap& map)
{
    ASSERT_EQ(map.SetSize(200, 100), 0);
    gCRPoint* p = map.GetTile(1, 0)->Elements();
    for (int i = 0; i < 128 * 128; ++i)
        p[i] = gCRPoint{float(i), -float(i) / 2};
}

TEST(TileMapTest, StreamRoundTrip)
{
    CWarpMap map;
    FillSample(map);
    gCMemFile file;
    ASSERT_EQ(map.WriteData(file), 0);
    // Four sizes, the slot count, one presence byte for either slot, and 128 * 128 points of 8
    // bytes.
    EXPECT_EQ(file.Length(), 4 * 4 + 4 + 2 + 131072);

    CWarpMap copy;
    // The target starts with another size and a tile in slot 0. Both must be gone after reading,
    // since slot 0 is empty in the stream.
    copy.SetSize(400, 400);
    copy.GetTile(0, 0);
    file.SetFilePos(0);
    ASSERT_EQ(copy.ReadData(file), 0);
    EXPECT_EQ(copy.Width(), 200);
    EXPECT_EQ(copy.Height(), 100);
    EXPECT_EQ(copy.GetTile(0, 1), nullptr);
    auto* pTile = copy.GetTile(1, 1);
    ASSERT_NE(pTile, nullptr);
    EXPECT_EQ(std::memcmp(pTile->Elements(), map.GetTile(1, 1)->Elements(), 131072), 0);
}

struct MalformedCase {
    const char* name;
    int32_t width, height, tileW, tileH;
    uint32_t slots;
    int nTileBytes;  // tile bytes actually present after one presence byte of 255
    int expected;
};

TEST(TileMapTest, MalformedStreamsAreRefusedAndLeaveTheMap)
{
    // The slot counts given with width 0 and height 100001 agree with those sizes (0 / 128 + 1 = 1
    // and 100001 / 128 + 1 = 782), so it is the size that gets refused. The short case lacks a
    // single byte of its tile.
    const MalformedCase cases[] = {
        {"width 0", 0, 100, 128, 128, 1, 131072, kErrBadParam},
        {"height 100001", 100, 100001, 128, 128, 782, 131072, kErrBadParam},
        {"negative width", -200, 100, 128, 128, 1, 131072, kErrBadParam},
        {"tile 64", 200, 100, 64, 64, 2, 131072, kErrBadParam},
        {"slot count", 200, 100, 128, 128, 3, 131072, kErrBadParam},
        {"short tile data", 200, 100, 128, 128, 2, 131071, kErrBadParam},
        {"huge slot count", 100000, 100000, 128, 128, 0xFFFFFFFFu, 0, kErrBadParam},
    };
    for (const auto& c : cases) {
        gCMemFile file;
        file.WriteInt32(c.width);
        file.WriteInt32(c.height);
        file.WriteInt32(c.tileW);
        file.WriteInt32(c.tileH);
        file.WriteUint32(c.slots);
        file.WriteUint8(255);
        file.WriteUint8(0);
        std::vector<uint8_t> bytes(size_t(c.nTileBytes), 1);
        file.WriteBlock(bytes.data(), c.nTileBytes);
        file.SetFilePos(0);

        CWarpMap map;
        ASSERT_EQ(map.SetSize(300, 300), 0);
        map.GetTile(4, 0);
        EXPECT_EQ(map.ReadData(file), c.expected) << c.name;
        EXPECT_EQ(map.Width(), 300) << c.name;
        EXPECT_NE(map.GetTile(4, 1), nullptr) << c.name;
    }

    // The map of a one-pixel layer reads back.
    CWarpMap tiny;
    // One pixel is the smallest accepted size, and it still takes a whole tile in the stream.
    ASSERT_EQ(tiny.SetSize(1, 1), 0);
    tiny.GetTile(0, 0)->Elements()[0] = gCRPoint{0.25f, -0.5f};
    gCMemFile tinyFile;
    ASSERT_EQ(tiny.WriteData(tinyFile), 0);
    tinyFile.SetFilePos(0);
    CWarpMap tinyCopy;
    ASSERT_EQ(tinyCopy.ReadData(tinyFile), 0);
    EXPECT_EQ(tinyCopy.Width(), 1);
    EXPECT_EQ(tinyCopy.GetTile(0, 1)->Elements()[0].x, 0.25f);
    EXPECT_EQ(tinyCopy.GetTile(0, 1)->Elements()[0].y, -0.5f);

    // A stream that ends inside the header reports the read error.
    gCMemFile shortFile;
    // Only the width is there. A cut header gives kErrFileReadWrite, whereas cut tile data above
    // gives kErrBadParam.
    shortFile.WriteInt32(200);
    shortFile.SetFilePos(0);
    CWarpMap map;
    EXPECT_EQ(map.ReadData(shortFile), kErrFileReadWrite);
}

} // namespace
