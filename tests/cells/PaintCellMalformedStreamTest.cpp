/*
 * Feeds damaged paint cell streams to the two readers, Unstream and RLEExpand, and checks the
 * error that comes back. Newer and Older write a valid stream from a 20 x 12 map, a case then
 * overwrites bytes at fixed offsets, and Unstream or Expand replays the result into a fresh map,
 * of which only the error code is kept. The tables hold single, aimed changes; two further tests
 * cut streams short at every length and scatter random bytes. The offsets hold only while the
 * writers keep their layout and choose run coding for the painted map.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "CellsKit.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 20 x 12 map with long runs, literal stretches and empty space.
void Paint(CPaintCellMap& map)
{
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 20; ++x)
            if ((x + y) % 7 != 0)
                PutCell(map, x, y, Cell(x < 10 ? 0xFF336699u : 0xFF000000u | uint32_t(x * y), uint16_t(y), 150, 1, 9));
}

Bytes Newer(bool fPlain = false)
{
    CPaintCellMap map(20, 12);
    // In the plain form neighbouring cells differ in colour, so runs save nothing and the flag
    // comes out 0. The largest sum, 19 * 7919 + 11 * 104729 = 1302480, stays below 1 << 24 and so
    // cannot spill into the alpha byte.
    if (!fPlain)
        Paint(map);
    else
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 20; ++x)
                PutCell(map, x, y, Cell(0xFF000000u | uint32_t(x * 7919 + y * 104729), uint16_t(x * 31 + y)));
    gCMemFile mem;
    EXPECT_EQ(map.Stream(mem, nullptr), kErrNone);
    return Bytes(mem.Data(), mem.Data() + mem.Length());
}

Bytes Older(int nComponent)
{
    CPaintCellMap map(20, 12);
    Paint(map);
    gCMemFile mem;
    EXPECT_EQ(map.RLECompress(mem, nullptr, nComponent, 0, 0), kErrNone);
    return Bytes(mem.Data(), mem.Data() + mem.Length());
}

int Unstream(const Bytes& bytes, int32_t w = 20, int32_t h = 12)
{
    gCMemFile mem;
    mem.WriteBlock(bytes.data(), int64_t(bytes.size()));
    mem.SetFilePos(0);
    CPaintCellMap map(w, h);
    gCRect rect;
    return map.Unstream(mem, rect);
}

int Expand(const Bytes& bytes, int nComponent, int fResize, int32_t w = 20, int32_t h = 12)
{
    gCMemFile mem;
    mem.WriteBlock(bytes.data(), int64_t(bytes.size()));
    mem.SetFilePos(0);
    CPaintCellMap map(w, h);
    return map.RLEExpand(mem, nComponent, fResize);
}

void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
// Offset 20 is not a multiple of 8, so the value is copied by memcpy instead of written through a
// pointer. There is no range check: at + 8 must not pass the end of b.
void Put64(Bytes& b, size_t at, int64_t v) { std::memcpy(&b[at], &v, 8); }
int64_t Get64(const Bytes& b, size_t at)
{
    int64_t v;
    std::memcpy(&v, &b[at], 8);
    return v;
}

// The newer stream's colour record: tag at 16, length at 20, flag at 28,
// the first run header at 29.
constexpr size_t kLength = 20, kFlag = 28, kFirstRun = 29;

struct MalformedCase {
    const char* name;
    std::function<Bytes()> make;
    int nExpected;
};

TEST(PaintCellMalformedStreamTest, NewerFormTable)
{
    // Offset 29 holds a run header only when the flag is 1; with flag 0 the run cases below would
    // merely alter a plain value.
    ASSERT_EQ(Newer()[kFlag], 1);
    ASSERT_EQ(Newer(true)[kFlag], 0);
    const MalformedCase cases[] = {
        {"valid", [] { return Newer(); }, kErrNone},
        {"valid plain", [] { return Newer(true); }, kErrNone},
        {"record longer than its payload",
         [] {
             Bytes b = Newer();
             Put64(b, kLength, Get64(b, kLength) + 1);
             return b;
         },
         kErrFileReadWrite},
        {"record shorter than its payload",
         [] {
             Bytes b = Newer();
             Put64(b, kLength, Get64(b, kLength) - 1);
             return b;
         },
         kErrFileReadWrite},
        {"record length past the end",
         [] {
             Bytes b = Newer();
             // The size also counts the 28 bytes in front of the record, so a record that starts
             // at the flag would end 28 bytes past the stream.
             Put64(b, kLength, int64_t(b.size()));
             return b;
         },
         kErrFileReadWrite},
        {"negative record length",
         [] {
             Bytes b = Newer();
             Put64(b, kLength, -5);
             return b;
         },
         kErrFileReadWrite},
        {"bytes left over in a record",
         [] {
             Bytes b = Newer();
             Put64(b, kLength, Get64(b, kLength) + 3);
             // The length was raised by 3 just before, so the position is kFlag + 1 + (old + 3) -
             // 4 = kFlag + old length. The three zero bytes land right behind the old payload and
             // the new length covers them, which leaves unused data as the only fault.
             b.insert(b.begin() + int64_t(kFlag + 1 + size_t(Get64(b, kLength)) - 4), {0, 0, 0});
             return b;
         },
         kErrFileReadWrite},
        {"unknown flag",
         [] {
             Bytes b = Newer();
             b[kFlag] = 2;
             return b;
         },
         kErrFileReadWrite},
        {"run past the row's end",
         [] {
             Bytes b = Newer();
             b[kFirstRun] = 21;
             return b;
         },
         kErrFileReadWrite},
        {"literal run past the row's end",
         [] {
             Bytes b = Newer();
             // The top bit of the header byte marks a literal run and the low seven bits hold the
             // count: 21 literal cells for a row of 20.
             b[kFirstRun] = 0x80 | 21;
             return b;
         },
         kErrFileReadWrite},
        {"repeat of no cells",
         [] {
             Bytes b = Newer();
             b[kFirstRun] = 0;
             return b;
         },
         kErrFileReadWrite},
        {"literal of no cells",
         [] {
             Bytes b = Newer();
             b[kFirstRun] = 0x80;
             return b;
         },
         kErrFileReadWrite},
        {"rectangle outside the map",
         [] {
             Bytes b = Newer();
             Put32(b, 8, 21);  // bottom
             return b;
         },
         kErrBadParam},
        {"negative rectangle",
         [] {
             Bytes b = Newer();
             Put32(b, 4, uint32_t(-1));  // left
             return b;
         },
         kErrBadParam},
        {"turned-over rectangle",
         [] {
             Bytes b = Newer();
             // Both edges lie within 0 to 20, so only their order can cause the refusal.
             Put32(b, 4, 15);   // left
             Put32(b, 12, 5);   // right
             return b;
         },
         kErrBadParam},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Unstream(c.make()), c.nExpected);
    }
}

TEST(PaintCellMalformedStreamTest, EveryTruncationFails)
{
    for (const Bytes& full : {Newer(), Newer(true)}) {
        // n stops one short of the full size, because the whole stream is valid; n = 0 tries an
        // empty one.
        for (size_t n = 0; n < full.size(); ++n) {
            const Bytes cut(full.begin(), full.begin() + int64_t(n));
            ASSERT_NE(Unstream(cut), kErrNone) << "cut at " << n << " of " << full.size();
        }
    }
    for (int nComponent = 0; nComponent < 5; ++nComponent) {
        const Bytes full = Older(nComponent);
        for (size_t n = 0; n < full.size(); ++n) {
            const Bytes cut(full.begin(), full.begin() + int64_t(n));
            ASSERT_NE(Expand(cut, nComponent, 0), kErrNone) << "component " << nComponent << " cut at " << n;
        }
    }
}

TEST(PaintCellMalformedStreamTest, OlderFormTable)
{
    // Older stream header: width at 0, height 4, component 8, flag 12, first run header 16.
    const MalformedCase cases[] = {
        {"valid", [] { return Older(0); }, kErrNone},
        {"7 cells wide",
         [] {
             Bytes b = Older(0);
             Put32(b, 0, 7);
             return b;
         },
         kErrFileReadWrite},
        {"7 cells high",
         [] {
             Bytes b = Older(0);
             Put32(b, 4, 7);
             return b;
         },
         kErrFileReadWrite},
        {"another size than the map's",
         [] {
             Bytes b = Older(0);
             Put32(b, 0, 21);
             return b;
         },
         kErrFileReadWrite},
        {"another component",
         [] {
             Bytes b = Older(0);
             Put32(b, 8, 1);
             return b;
         },
         kErrFileReadWrite},
        {"unknown flag",
         [] {
             Bytes b = Older(0);
             Put32(b, 12, 7);
             return b;
         },
         kErrFileReadWrite},
        {"repeat of no cells",
         [] {
             Bytes b = Older(0);
             Put32(b, 16, 0);
             return b;
         },
         kErrFileReadWrite},
        {"literal of no cells",
         [] {
             Bytes b = Older(0);
             Put32(b, 16, 0x80000000u);
             return b;
         },
         kErrFileReadWrite},
        {"run past the row's end",
         [] {
             Bytes b = Older(0);
             Put32(b, 16, 21);
             return b;
         },
         kErrFileReadWrite},
        {"huge literal",
         [] {
             Bytes b = Older(0);
             Put32(b, 16, 0xFFFFFFFFu);
             return b;
         },
         kErrFileReadWrite},
    };
    // The flag takes four bytes, and reading only its first assumes little-endian order. It must
    // be 1, or the cases that edit offset 16 would not be editing a run header.
    ASSERT_EQ(Older(0)[12], 1);
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Expand(c.make(), 0, 0), c.nExpected);
    }
    // With fResize set, the header's 20 x 12 need not match the 1 x 1 map. The flag does not lift
    // every limit: a width of 40000 is still refused as a stream error, whereas component 7 is the
    // caller's mistake and gives kErrBadParam.
    EXPECT_EQ(Expand(Older(0), 0, 1, 1, 1), kErrNone);
    Bytes huge = Older(0);
    Put32(huge, 0, 40000);
    EXPECT_EQ(Expand(huge, 0, 1), kErrFileReadWrite);
    EXPECT_EQ(Expand(Older(0), 7, 0), kErrBadParam);
}

// Damaged streams must fail or succeed cleanly, never read or write out of
// bounds (the sanitizers watch).
TEST(PaintCellMalformedStreamTest, DamagedStreamsNeverCrash)
{
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 rng(99);
    const Bytes sources[] = {Newer(), Newer(true), Older(0), Older(1), Older(2)};
    for (int nRound = 0; nRound < 1500; ++nRound) {
        Bytes b = sources[nRound % 5];
        const int nFlips = 1 + int(rng() % 4);
        for (int i = 0; i < nFlips; ++i)
            b[rng() % b.size()] = uint8_t(rng());
        // Cutting comes after the byte changes because the new length can be 0, and rng() %
        // b.size() would then divide by zero.
        if (rng() % 4 == 0)
            b.resize(rng() % b.size());
        // The results are dropped because a changed byte may still leave a valid stream. Sources 0
        // and 1 are in the newer form; 2 to 4 are in the older one, and their component is the
        // index less 2.
        if (nRound % 5 < 2)
            Unstream(b);
        else
            Expand(b, nRound % 5 - 2, int(rng() % 2));
    }
}

} // namespace
