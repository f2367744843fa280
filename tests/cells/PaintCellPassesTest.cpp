#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "CellsKit.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "framework/CThreadPool.h"
#include "support/ThreadingSwitches.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kPasses = 5;

// The values an older pass holds, row after row: its 16-byte head (width,
// height, component, run-length flag), then plain values or runs with
// 32-bit headers (the top bit marks a literal run).
std::vector<uint32_t> ValuesOf(const std::vector<uint8_t>& pass)
{
    static const int kSizes[] = {4, 2, 2, 1, 1};
    int32_t head[4];
    std::memcpy(head, pass.data(), sizeof head);
    const int nSize = kSizes[head[2]];
    size_t at = sizeof head;
    const auto Next = [&](int n) {
        uint32_t v = 0;
        std::memcpy(&v, &pass[at], size_t(n));
        at += size_t(n);
        return v;
    };
    std::vector<uint32_t> values;
    while (values.size() < size_t(head[0]) * size_t(head[1])) {
        if (!head[3]) {
            values.push_back(Next(nSize));
            continue;
        }
        const uint32_t h = Next(4);
        const uint32_t n = h & 0x7FFFFFFF;
        const uint32_t v = h >> 31 ? 0 : Next(nSize);
        for (uint32_t i = 0; i < n; ++i)
            values.push_back(h >> 31 ? Next(nSize) : v);
    }
    return values;
}

// Paint as a layer holds it over several tile rows and columns: strokes of
// one colour and of noise, blank tiles, cells of alpha 0 that keep a colour,
// relief or material alone where nothing else is painted.
void PaintStrokes(CPaintCellMap& map, uint32_t nSeed)
{
    std::mt19937 rng(nSeed);
    CPaintCellNav nav(&map, nullptr);
    for (int32_t y = 0; y < map.Height(); ++y) {
        nav.StartAt(0, y);
        for (int32_t x = 0; x < map.Width(); ++x) {
            const uint32_t r = rng();
            CPaintCell c = kEmptyCell;
            if (x >= 130 && x < 260 && y >= 256)
                c = kEmptyCell;  // whole tiles left blank
            else if ((x / 40 + y / 30) % 3 == 0)
                c = Cell(0xFF336699, 400, 0x60, 0, 0);
            else if ((x / 40 + y / 30) % 3 == 1)
                c = RandomCell(rng);
            else if (r % 11 == 0)
                c = Cell(0x00000000u | (r >> 8), 0, 0, 0, 0);  // alpha 0 that keeps a colour
            else if (r % 13 == 0)
                c = Cell(0, uint16_t(r >> 16), 0, 1, uint8_t(r));
            nav.SetNext(&c);
        }
    }
}

Bytes Pass(CPaintCellMap& map, int n)
{
    gCMemFile mem;
    EXPECT_EQ(map.RLECompress(mem, nullptr, n, 0, 0), kErrNone);
    return Bytes(mem.Data(), mem.Data() + mem.Length());
}

std::vector<Bytes> Passes(CPaintCellMap& map)
{
    std::vector<Bytes> passes;
    for (int n = 0; n < kPasses; ++n)
        passes.push_back(Pass(map, n));
    return passes;
}

// Streams over the passes' bytes, positioned at their starts.
struct SStreams {
    std::vector<std::unique_ptr<gCMemFile>> files;
    std::vector<gCStream*> streams;
    explicit SStreams(const std::vector<Bytes>& passes)
    {
        for (const Bytes& b : passes) {
            files.push_back(std::make_unique<gCMemFile>());
            files.back()->WriteBlock(b.data(), int64_t(b.size()));
            files.back()->SetFilePos(0);
            streams.push_back(files.back().get());
        }
    }
};

// Every cell and every tile of two maps alike.
void ExpectSameMaps(CPaintCellMap& a, CPaintCellMap& b)
{
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int32_t nSlot = 0; nSlot < a.SlotCount(); ++nSlot)
        ASSERT_EQ(a.PeekTile(nSlot) != nullptr, b.PeekTile(nSlot) != nullptr) << "slot " << nSlot;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            ASSERT_EQ(CellAt(a, x, y), CellAt(b, x, y)) << x << ", " << y;
}

// All passes read together on four workers.
int ReadTogether(const std::vector<Bytes>& passes, CPaintCellMap& map)
{
    CThreadPool pool(4);
    ThreadingSwitches threads(4, 1);
    SStreams s(passes);
    return map.RLEExpandPasses(s.streams.data(), 0, int(passes.size()), 1, &pool);
}

// Each pass read by itself in turn on one thread, to the first fault.
int ReadInTurn(const std::vector<Bytes>& passes, CPaintCellMap& map)
{
    ThreadingSwitches threads(1, 0);
    SStreams s(passes);
    for (size_t n = 0; n < passes.size(); ++n)
        if (const int rc = map.RLEExpand(*s.streams[n], int(n), 1))
            return rc;
    return kErrNone;
}

} // namespace

// Passes read together on several workers give the map that storing every
// value cell after cell, pass after pass, gives: a missing tile is made only
// by a value that makes one (a colour with alpha, any other value not 0), so
// a colour of alpha 0 stays unwritten until its tile exists; run rows and
// plain rows alike.
TEST(PaintCellPasses, TogetherOnWorkersEqualStoringCellAfterCell)
{
    const struct {
        const char* name;
        int32_t w, h;
    } kCases[] = {{"run rows over 3 x 5 tiles", 300, 520}, {"plain rows", 8, 300}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CPaintCellMap source(c.w, c.h);
        PaintStrokes(source, 5);
        const std::vector<Bytes> passes = Passes(source);
        CPaintCellMap expected(c.w, c.h);
        for (int n = 0; n < kPasses; ++n) {
            const std::vector<uint32_t> values = ValuesOf(passes[size_t(n)]);
            CPaintCellNav nav(&expected, nullptr);
            for (int32_t y = 0; y < c.h; ++y) {
                nav.StartAt(0, y);
                for (int32_t x = 0; x < c.w; ++x)
                    nav.SetNextComponent(values[size_t(y) * size_t(c.w) + size_t(x)], n);
            }
        }
        CPaintCellMap map;
        ASSERT_EQ(ReadTogether(passes, map), kErrNone);
        ExpectSameMaps(map, expected);
    }
}

// A faulty pass, a cut pass or a pass of another size ends the passes read
// together where reading them in turn ends: the same code, the same cells.
TEST(PaintCellPasses, FaultsAndResizesEndWhereReadingInTurnEnds)
{
    CPaintCellMap source(300, 520);
    PaintStrokes(source, 9);
    CPaintCellMap other(200, 130);
    PaintStrokes(other, 3);
    const std::vector<Bytes> good = Passes(source);
    const auto zeroRunAt = [](Bytes b, size_t at) {
        std::memset(&b[at], 0, 4);
        return b;
    };
    const struct {
        const char* name;
        std::function<std::vector<Bytes>()> make;
    } kCases[] = {
        {"a run of no cells in the gloss pass", [&] {
             std::vector<Bytes> p = good;
             p[3] = zeroRunAt(p[3], p[3].size() / 2 & ~size_t(3));
             return p;
         }},
        {"the height pass cut off", [&] {
             std::vector<Bytes> p = good;
             p[1].resize(p[1].size() * 2 / 3);
             return p;
         }},
        {"a wrong component", [&] {
             std::vector<Bytes> p = good;
             p[2][8] = 4;
             return p;
         }},
        {"a pass of another size", [&] {
             std::vector<Bytes> p = good;
             p[2] = Pass(other, 2);
             return p;
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<Bytes> passes = c.make();
        CPaintCellMap inTurn, together;
        const int rc = ReadInTurn(passes, inTurn);
        EXPECT_EQ(ReadTogether(passes, together), rc);
        ExpectSameMaps(together, inTurn);
    }
}
