/*
 * Checks how a tool's settings go to a stream and come back. A block is the tool type, a base part
 * and a local part that each follow their own length, and an optional tagged record of input
 * effects. CBlock writes such a block value by value so that a test can bend one field, and
 * Rewound then hands it to LoadToolData. The tests compare raw bytes, the loaded fields and the
 * file position, which shows how much of the stream was consumed.
 */
#include "StrokeTestTool.h"
#include "base/gCMemFile.h"
#include "canvas/CLayerLoadContext.h"
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kType = 4911;
constexpr uint32_t kSettingA = 3000000100u;
constexpr uint32_t kSettingB = 3000000101u;
const CToolBase::CStylusInputEffect kPressure[] = {{kSettingA, 0.5f}, {kSettingB, 0.25f}};
const CToolBase::CStylusInputEffect kTilt[] = {{kSettingA, -0.5f}};

// A tool with two input-effect lists and eight bytes of local data, of
// which its loader reads only the first four.
class CDataTestTool : public CStrokeTestTool {
public:
    CDataTestTool() { SetupInputEffects(); }

    void SetupInputEffects() override
    {
        // Every kind is emptied first, so pressure and tilt are the only kinds left with a list.
        for (int kind = 0; kind < kInputKinds; ++kind)
            SetSettingAffectedByInput(EInputType(kind), nullptr, 0);
        SetSettingAffectedByInput(kInputPressure, kPressure, 2);
        SetSettingAffectedByInput(kInputTilt, kTilt, 1);
    }
    // The effects in block order: pressure A, pressure B, tilt A.
    float& Effect(int i) { return i < 2 ? m_aInputEffects[kInputPressure][i].rAmount : m_aInputEffects[kInputTilt][0].rAmount; }
    int SaveLocalToolData(gCStream& s) override
    {
        // The trailing -1 is not read back by LoadLocalToolData. The block's local length of 8 has
        // to carry the loader past it, or the search for the effects tag would start on these four
        // bytes.
        int rc = s.WriteInt32(m_nLocal);
        return rc ? rc : s.WriteInt32(-1);
    }
    int LoadLocalToolData(gCStream& s, int64_t) override { return s.ReadInt32(m_nLocal); }

    int32_t m_nLocal = 7;
};

// Builds a block value by value.
class CBlock {
public:
    CBlock& I(int32_t v) { m_file.WriteInt32(v); return *this; }
    CBlock& U(uint32_t v) { m_file.WriteUint32(v); return *this; }
    CBlock& R(float v) { m_file.WriteReal(v); return *this; }
    CBlock& L(int64_t v) { m_file.WriteInt64(v); return *this; }
    // Type, B = 28 and the seven base fields with the given size, weight and auto-clean.
    CBlock& Base(float size = 0.5f, float weight = 0.5f, int32_t autoClean = 1)
    {
        // 28 is seven fields of four bytes: stroke count 3, size, reversed 1, smoothing noise 99,
        // weight, auto-clean and smoothing 0.25.
        return I(kType).I(28).I(3).R(size).I(1).U(99).R(weight).I(autoClean).R(0.25f);
    }
    // The input-effects record head for count pairs.
    CBlock& Effects(uint32_t count) { return U(CToolDataEffects::kTag).L(4 + 12 * int64_t(count)).U(count); }
    // A pair takes 12 bytes, the factor in the length that Effects writes: two pairs and the count
    // make 4 + 24 = 28.
    CBlock& Pair(uint32_t kind, uint32_t id, float amount) { return U(kind).U(id).R(amount); }

    // Writing leaves the position at the end of the file, so a load must go through here to start
    // at the type.
    gCMemFile& Rewound()
    {
        m_file.SetFilePos(0);
        return m_file;
    }
    gCMemFile m_file;
};

// Leaves the file position at the end, so a caller that loads from the same file afterwards has to
// rewind it first.
std::vector<uint8_t> Bytes(gCMemFile& f)
{
    std::vector<uint8_t> bytes(size_t(f.Length()));
    f.SetFilePos(0);
    if (!bytes.empty())
        f.ReadBlock(bytes.data(), f.Length());
    return bytes;
}

} // namespace

TEST(ToolData, DefaultToolWritesFortyBytes)
{
    CStrokeTestTool tool(kType);
    gCMemFile f;
    ASSERT_EQ(tool.SaveToolData(f), kErrNone);
    CBlock expected;
    // Type and length take 8 bytes, the fields 28 and the zero local length 4, which makes 40. No
    // effects record follows.
    expected.I(kType).I(28).I(0).R(0.5f).I(0).U(0).R(0.5f).I(1).R(0).I(0);
    EXPECT_EQ(Bytes(f), Bytes(expected.m_file));
}

TEST(ToolData, RoundTripCarriesBaseLocalAndEffects)
{
    CDataTestTool a;
    a.m_nStrokeCount = 12;
    a.m_rSize = 0.75f;
    a.m_fReversed = 1;
    a.m_nSmoothNoiseX = 4242;
    a.m_rWeight = 0.3f;
    a.m_fAutoClean = 0;
    a.m_rSmoothing = 0.6f;
    a.m_nLocal = 31;
    a.Effect(1) = -1.0f;
    a.Effect(2) = 1.0f;
    gCMemFile f;
    ASSERT_EQ(a.SaveToolData(f), kErrNone);
    // After the 40 bytes come 8 of local data, a record head of 16 (tag 4, length 8, count 4) and
    // three pairs, 100 bytes in all.
    EXPECT_EQ(f.Length(), 40 + 8 + 16 + 3 * 12);
    CDataTestTool b;
    f.SetFilePos(0);
    ASSERT_EQ(b.LoadToolData(f, 1), kErrNone);
    EXPECT_EQ(f.GetFilePos(), f.Length());
    gCMemFile again;
    ASSERT_EQ(b.SaveToolData(again), kErrNone);
    // Comparing a second save covers every stored field at once, including those without an
    // expectation of their own.
    EXPECT_EQ(Bytes(again), Bytes(f));
    EXPECT_EQ(b.m_nLocal, 31);
}

TEST(ToolData, BaseFieldsAreLoadedAsTheTableSays)
{
    struct SCase { const char* name; float size; float weight; int32_t autoClean; int applySize; float scale;
                   float wantSize; float wantWeight; int32_t wantAutoClean; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SCase cases[] = {
        {"size 80 clamps to 50", 80, 0.5f, 1, 1, 1, 50, 0.5f, 1},
        {"size -1 clamps to 0", -1, 0.5f, 1, 1, 1, 0, 0.5f, 1},
        {"size NaN becomes 0", nan, 0.5f, 1, 1, 1, 0, 0.5f, 1},
        {"size untouched without the flag", 80, 0.5f, 1, 0, 1, 0.2f, 0.5f, 1},
        {"size follows the load scale", 10, 0.5f, 1, 1, 2, 20, 0.5f, 1},
        {"weight 1.5 loads as 1", 0.5f, 1.5f, 1, 1, 1, 0.5f, 1, 1},
        {"weight NaN loads as 0", 0.5f, nan, 1, 1, 1, 0.5f, 0, 1},
        {"auto-clean 7 loads as 1", 0.5f, 0.5f, 7, 1, 1, 0.5f, 0.5f, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStrokeTestTool tool(kType);
        // No row stores a size of 0.2, so finding it after the load means that the stored size was
        // skipped.
        tool.m_rSize = 0.2f;
        CBlock block;
        block.Base(c.size, c.weight, c.autoClean).I(0);
        // The scale is static and would leak into later loads, so it is put back to 1 right after
        // this one. The load is checked with EXPECT, which lets a failure still reach the reset.
        CLayerLoadContext::m_rScriptLoadScale = c.scale;
        EXPECT_EQ(tool.LoadToolData(block.Rewound(), c.applySize), kErrNone);
        CLayerLoadContext::m_rScriptLoadScale = 1;
        EXPECT_FLOAT_EQ(tool.m_rSize, c.wantSize);
        EXPECT_FLOAT_EQ(tool.m_rWeight, c.wantWeight);
        EXPECT_EQ(tool.m_fAutoClean, c.wantAutoClean);
        EXPECT_EQ(tool.m_nStrokeCount, 3);
        EXPECT_FLOAT_EQ(tool.m_rSmoothing, 0.25f);
    }
}

TEST(ToolData, ShortBaseLeavesLaterFieldsButClampsWeightAndAutoClean)
{
    CStrokeTestTool tool(kType);
    tool.m_fReversed = 1;
    tool.m_nSmoothNoiseX = 5;
    tool.m_rWeight = 1.5f;
    tool.m_fAutoClean = 7;
    tool.m_rSmoothing = 0.4f;
    CBlock block;
    // A base length of 8 covers only the count 9 and the size 0.7, so the last zero is the local
    // length. Weight 1.5 and auto-clean 7 are not in the block, yet both end as 1: the limits
    // apply to what the tool holds, not just to what was read.
    block.I(kType).I(8).I(9).R(0.7f).I(0);
    ASSERT_EQ(tool.LoadToolData(block.Rewound(), 1), kErrNone);
    EXPECT_EQ(tool.m_nStrokeCount, 9);
    EXPECT_FLOAT_EQ(tool.m_rSize, 0.7f);
    EXPECT_EQ(tool.m_fReversed, 1);
    EXPECT_EQ(tool.m_nSmoothNoiseX, 5u);
    EXPECT_FLOAT_EQ(tool.m_rWeight, 1.0f);
    EXPECT_EQ(tool.m_fAutoClean, 1);
    EXPECT_FLOAT_EQ(tool.m_rSmoothing, 0.4f);
}

TEST(ToolData, LongerBaseSkipsFieldsItDoesNotKnow)
{
    CDataTestTool tool;
    CBlock block;
    // The length 40 is the known 28 bytes plus three extra values. If they were not skipped, -5
    // would be taken for the local length.
    block.I(kType).I(40).I(3).R(0.6f).I(1).U(99).R(0.4f).I(0).R(0.25f).I(-5).I(-6).I(-7);
    block.I(4).I(55).Effects(1).Pair(0, kSettingB, 0.75f);
    ASSERT_EQ(tool.LoadToolData(block.Rewound(), 1), kErrNone);
    EXPECT_FLOAT_EQ(tool.m_rSize, 0.6f);
    EXPECT_EQ(tool.m_nSmoothNoiseX, 99u);
    EXPECT_FLOAT_EQ(tool.m_rSmoothing, 0.25f);
    EXPECT_EQ(tool.m_nLocal, 55);
    EXPECT_FLOAT_EQ(tool.Effect(1), 0.75f);
}

TEST(ToolData, WithoutEffectsRecordTheNextFourBytesAreLeft)
{
    CDataTestTool tool;
    tool.Effect(0) = 0.9f;
    CBlock block;
    // This value is not the effects tag, so it belongs to whatever follows the block. The loader
    // must leave the position in front of it, at 4 + 4 + 28 + 4 = 40.
    block.Base().I(0).U(0x12345678u);
    gCMemFile& f = block.Rewound();
    ASSERT_EQ(tool.LoadToolData(f, 1), kErrNone);
    EXPECT_EQ(f.GetFilePos(), 40);
    EXPECT_FLOAT_EQ(tool.Effect(0), 0.5f);  // defaults restored
}

TEST(ToolData, PartlyReadLocalDataDoesNotDisturbTheEffects)
{
    CDataTestTool tool;
    CBlock block;
    // Pairs are matched by kind and setting, not by place, so tilt may come first. Setting 77 is
    // in no list and is passed over without an error, but its bytes are still consumed. Only the
    // closing 0xABCD stays unread.
    block.Base().I(8).I(11).I(-1).Effects(2).Pair(3, kSettingA, 1.0f).Pair(0, 77, -1.0f).U(0xABCD);
    gCMemFile& f = block.Rewound();
    ASSERT_EQ(tool.LoadToolData(f, 1), kErrNone);
    EXPECT_EQ(tool.m_nLocal, 11);
    EXPECT_FLOAT_EQ(tool.Effect(2), 1.0f);
    EXPECT_EQ(f.GetFilePos(), f.Length() - 4);
}

TEST(ToolData, MalformedBlocksFailWithStreamError)
{
    struct SCase { const char* name; std::function<void(CBlock&)> build; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SCase cases[] = {
        {"wrong type", [](CBlock& b) { b.I(kType + 1).I(28); }},
        {"count 2 with length 27", [](CBlock& b) {
             // Two pairs need 28 bytes. All of them are present, so the failure comes from the
             // length disagreeing with the count and not from running out of data.
             b.Base().I(0).U(CToolDataEffects::kTag).L(27).U(2).Pair(0, kSettingA, 0.1f).Pair(0, kSettingB, 0.1f);
         }},
        {"amount 1.01", [](CBlock& b) { b.Base().I(0).Effects(2).Pair(0, kSettingA, 0.1f).Pair(0, kSettingB, 1.01f); }},
        {"amount below -1", [](CBlock& b) { b.Base().I(0).Effects(1).Pair(0, kSettingA, -1.01f); }},
        {"amount NaN", [nan](CBlock& b) { b.Base().I(0).Effects(1).Pair(0, kSettingA, nan); }},
        {"kind 5", [](CBlock& b) { b.Base().I(0).Effects(1).Pair(5, kSettingA, 0.1f); }},
        {"effects length past the end", [](CBlock& b) { b.Base().I(0).U(CToolDataEffects::kTag).L(1000).U(83); }},
        {"negative effects length", [](CBlock& b) { b.Base().I(0).U(CToolDataEffects::kTag).L(-8).U(1); }},
        {"smallest effects length", [](CBlock& b) { b.Base().I(0).U(CToolDataEffects::kTag).L(INT64_MIN).U(1); }},
        {"effects length below its count", [](CBlock& b) { b.Base().I(0).U(CToolDataEffects::kTag).L(2).U(0); }},
        {"negative base length", [](CBlock& b) { b.I(kType).I(-8).I(1).R(0.5f).I(0); }},
        {"base length past the end", [](CBlock& b) { b.I(kType).I(1 << 30).I(1).R(0.5f).I(0); }},
        {"local length past the end", [](CBlock& b) { b.Base().I(1 << 30).I(5); }},
        {"negative local length", [](CBlock& b) { b.Base().I(-4).I(5); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBlock block;
        c.build(block);
        CDataTestTool tool;
        EXPECT_EQ(tool.LoadToolData(block.Rewound(), 1), kErrFileReadWrite);
    }
}

TEST(ToolData, PairsBeforeAFailingOneAreApplied)
{
    CDataTestTool tool;
    CBlock block;
    // Kind 9 stops the load at the second pair. The first has already taken effect, and the third
    // is not reached, so the second pressure effect holds its default 0.25 instead of 0.9.
    block.Base().I(0).Effects(3).Pair(0, kSettingA, -0.2f).Pair(9, 1, 0.1f).Pair(0, kSettingB, 0.9f);
    EXPECT_EQ(tool.LoadToolData(block.Rewound(), 1), kErrFileReadWrite);
    EXPECT_FLOAT_EQ(tool.Effect(0), -0.2f);
    EXPECT_FLOAT_EQ(tool.Effect(1), 0.25f);
}

TEST(ToolData, EveryTruncationOfABlockFailsCleanly)
{
    CDataTestTool a;
    gCMemFile whole;
    ASSERT_EQ(a.SaveToolData(whole), kErrNone);
    const std::vector<uint8_t> bytes = Bytes(whole);
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        gCMemFile part;
        if (n > 0)
            part.WriteBlock(bytes.data(), int64_t(n));
        part.SetFilePos(0);
        CDataTestTool b;
        const int rc = b.LoadToolData(part, 1);
        // At 48 bytes the cut falls exactly between the local data and the effects record. The
        // record is optional, so that prefix is a complete block and may load; every other length
        // ends inside a part.
        EXPECT_TRUE(rc == kErrFileReadWrite || (rc == kErrNone && n == 48)) << rc;
    }
}
