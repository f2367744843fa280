/*
 * Tests the settings side of CNoise: defaults, setters, copying, turning the pan, the blend
 * procedures and the stored record. A record is a group with a tag and a length that holds tagged
 * children, and the helpers below walk one or build one by hand, including with wrong lengths.
 * Setting the random mask blend type, whether directly, by copying or by reading, advances the
 * shared generator, so expected states and types are computed before the call. The noise and blend
 * types are stored as numbers, and reading derives the procedures from them again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/gCMemFile.h"
#include "base/gFourCC.h"
#include "NoiseFixture.h"
#include "raster/CNoise.h"

namespace {

using EType = CNoise::ENoiseType;
using EBlend = CNoise::EBlendType;

// Blend type 11 and copies draw from the shared generators: every test
// leaves them as it found them, so the order of tests does not matter.
class NoiseSettingsTest : public NoiseFixture {
protected:

    // The second type blend type 11 picks from the next state of m_rndRand.
    static EType NextSecondType()
    {
        // Steps a copy, so the shared generator does not move. Call this before the setter, which
        // takes the same step on the real one.
        CRandom r = CNoise::m_rndRand;
        r.Step();
        // Scales 16 random bits to 0 .. 37: 0x8000 gives 32768 * 38 >> 16 = 19, and 0xFFFF gives
        // 37, so the result always has a procedure.
        return EType((((r.w0 ^ r.w1) & 0xFFFF) * 38) >> 16);
    }
};

bool SameState(const CRandom& a, const CRandom& b) { return a.w0 == b.w0 && a.w1 == b.w1; }

TEST_F(NoiseSettingsTest, FreshObjectHasTheDefaults)
{
    CNoise n;
    EXPECT_EQ(n.m_eNoiseType, EType::TurbulenceNoise);
    EXPECT_EQ(n.m_pNoiseProc, &CNoise::TurbulenceNoise);
    EXPECT_EQ(n.m_eBlendType, EBlend::BlendReplace);
    EXPECT_EQ(n.m_pBlendProc, &CNoise::BlendReplace);
    EXPECT_EQ(n.m_rBlendAmount, 1.0f);
    EXPECT_EQ(n.m_ptScale.x, 0.1f);
    EXPECT_EQ(n.m_ptScale.y, 0.1f);
    EXPECT_EQ(n.m_rAngle, 0.0f);
    EXPECT_EQ(n.m_ptPan.x, 0.0f);
    EXPECT_EQ(n.m_ptPan.y, 0.0f);
    EXPECT_EQ(n.m_nSeed, 0u);
    EXPECT_EQ(n.m_fActive, 1);
    // A new object counts as changed, and so does its gradient.
    EXPECT_EQ(n.m_fDirty, 1);
    ASSERT_EQ(n.m_Gradient.GetPointCount(), 2);
    EXPECT_EQ(n.m_Gradient.GetPoint(0).m_pxColour.m_nValue, 0xFF000000u);
    EXPECT_EQ(n.m_Gradient.GetPoint(1).m_pxColour.m_nValue, 0xFFFFFFFFu);
    EXPECT_EQ(n.m_Gradient.IsGrey(), 1);
    EXPECT_EQ(n.m_Gradient.IsDirty(), 1);
}

TEST_F(NoiseSettingsTest, SettersChooseTheProcedures)
{
    CNoise n;
    // 37 is the last type with a procedure and 38 the first without. The setter takes such a value
    // too and leaves a null procedure.
    for (uint32_t t : {0u, 12u, 37u, 38u, 0xFFFFFFFFu}) {
        n.m_fDirty = 0;
        n.SetNoiseType(EType(t));
        EXPECT_EQ(n.m_pNoiseProc, CNoise::NoiseProc(EType(t))) << t;
        EXPECT_EQ(n.m_pNoiseProc == nullptr, t > 37) << t;
        EXPECT_EQ(n.m_fDirty, 1) << t;
    }
    n.SetNoiseType(EType::Caustics);
    for (uint32_t t : {0u, 7u, 10u, 12u, 0xFFFFFFFFu}) {
        // Cleared on each pass, so the flag checked below can only come from this call.
        n.m_fDirty = 0;
        n.SetBlendType(EBlend(t));
        EXPECT_EQ(n.m_eBlendType, EBlend(t)) << t;
        EXPECT_EQ(n.m_pBlendProc, CNoise::BlendProc(EBlend(t))) << t;
        EXPECT_EQ(n.m_fDirty, 1) << t;
    }
    EXPECT_EQ(n.m_pSecondProc, nullptr); // only type 11 draws one
}

TEST_F(NoiseSettingsTest, RandomMaskDrawsSecondTypeAndAdvancesGenerator)
{
    CNoise::m_rndRand = {0x1234, 0x5678};
    CNoise n;
    n.SetNoiseType(EType::Bricks);
    // Setting the type again draws again: each call takes exactly one step and may pick another
    // second type.
    for (int k = 0; k < 3; k++) {
        const EType eExpected = NextSecondType();
        CRandom next = CNoise::m_rndRand;
        next.Step();
        n.SetBlendType(EBlend::BlendRandomMask);
        EXPECT_EQ(n.m_eSecondType, eExpected);
        EXPECT_EQ(n.m_pSecondProc, CNoise::NoiseProc(eExpected));
        EXPECT_TRUE(SameState(CNoise::m_rndRand, next));
        // The random mask has no blend procedure of its own.
        EXPECT_EQ(n.m_pBlendProc, nullptr);
        EXPECT_EQ(n.m_eNoiseType, EType::Bricks); // the main type is put back
        EXPECT_EQ(n.m_pNoiseProc, &CNoise::Bricks);
    }
}

TEST_F(NoiseSettingsTest, CopyTakesEverySettingAndTheSourceSecondType)
{
    CNoise src;
    src.m_ptScale = {10.0f, 0.1f}; // beyond the ratio: the copy clamps x
    src.m_rAngle = 0.4f;
    src.m_ptPan = {5, -6};
    src.m_rBlendAmount = 0.3f;
    src.m_Gradient.AddPoint(CPixel(0xFF808080), 0.5f);
    src.SetNoiseType(EType::Weave);
    src.SetBlendType(EBlend::BlendRandomMask);
    src.m_nSeed = 0x0123456789ABCDEFull;
    src.m_fActive = 0;

    CNoise dst;
    dst.m_fDirty = 0;
    // Predicted after the source is set up, because its own SetBlendType call has already advanced
    // the generator.
    CRandom next = CNoise::m_rndRand;
    next.Step();
    dst = src;
    EXPECT_TRUE(SameState(CNoise::m_rndRand, next)); // the blend type went through its setter
    // x is limited to 30 times y, here 30 * 0.1 = 3.
    EXPECT_FLOAT_EQ(dst.m_ptScale.x, 3.0f);
    EXPECT_EQ(dst.m_ptScale.y, 0.1f);
    EXPECT_EQ(dst.m_rAngle, 0.4f);
    EXPECT_EQ(dst.m_ptPan.x, 5.0f);
    EXPECT_EQ(dst.m_ptPan.y, -6.0f);
    EXPECT_EQ(dst.m_rBlendAmount, 0.3f);
    EXPECT_EQ(dst.m_Gradient.GetPointCount(), 3);
    EXPECT_EQ(dst.m_pNoiseProc, &CNoise::Weave);
    EXPECT_EQ(dst.m_eBlendType, EBlend::BlendRandomMask);
    // The copy's setter drew a type of its own, so the source's choice has to be stored after that
    // call for both to render alike.
    EXPECT_EQ(dst.m_eSecondType, src.m_eSecondType);
    EXPECT_EQ(dst.m_pSecondProc, src.m_pSecondProc);
    EXPECT_EQ(dst.m_nSeed, src.m_nSeed);
    EXPECT_EQ(dst.m_fActive, 0);
    // The source is dirty as well, but dst was cleared before the assignment, so the copy must
    // raise the flag.
    EXPECT_EQ(dst.m_fDirty, 1);
}

// Angles count whole turns. With the second argument set, the pan turns by the difference between
// the new and the old angle, not by the new angle itself, so the calls build on each other and
// their order matters.
TEST_F(NoiseSettingsTest, AngleTurnsThePanOnlyWhenAsked)
{
    CNoise n;
    n.m_ptPan = {10, 0};
    n.m_fDirty = 0;
    n.SetAngle(0.25f, 0, 0, 0);
    EXPECT_EQ(n.m_rAngle, 0.25f);
    EXPECT_EQ(n.m_ptPan.x, 10.0f);
    EXPECT_EQ(n.m_fDirty, 1);

    // From 0.25 to 0.5 is 90 degrees, which takes (10, 0) to (0, 10).
    n.SetAngle(0.5f, 1, 0, 0); // a quarter turn more
    EXPECT_NEAR(n.m_ptPan.x, 0.0f, 1e-5f);
    EXPECT_NEAR(n.m_ptPan.y, 10.0f, 1e-5f);
    // From 0.5 to 0.375 is -45 degrees, which takes (0, 10) to 10 / sqrt(2) = 7.071 on both axes.
    n.SetAngle(0.375f, 1, 0, 0); // an eighth back
    EXPECT_NEAR(n.m_ptPan.x, 7.0710678f, 1e-4f);
    EXPECT_NEAR(n.m_ptPan.y, 7.0710678f, 1e-4f);
    n.SetAngle(0.375f, 1, 0, 0); // no change, no turn
    EXPECT_NEAR(n.m_ptPan.x, 7.0710678f, 1e-4f);
}

// --- Blends ---

TEST_F(NoiseSettingsTest, BlendProcOfEveryType)
{
    // The position in this list is the numeric blend type, so the order must follow the enum.
    // Types 10 and 11 have no procedure of their own.
    const CNoise::BlendFn expected[] = {
        CNoise::BlendReplace,    CNoise::BlendAdd,        CNoise::BlendSubtract, CNoise::BlendMultiply,
        CNoise::BlendDifference, CNoise::BlendSimilarity, CNoise::BlendAverage,  CNoise::BlendLighten,
        CNoise::BlendDarken,     CNoise::BlendProcedural, nullptr,               nullptr,
        CNoise::BlendNone};
    for (uint32_t t = 0; t < 13; t++)
        EXPECT_EQ(CNoise::BlendProc(EBlend(t)), expected[t]) << t;
    // Values past the enum fall back to the unweighted store, unlike NoiseProc, which gives null
    // for unknown types.
    for (uint32_t t : {13u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(CNoise::BlendProc(EBlend(t)), &CNoise::BlendNone) << t;
}

TEST_F(NoiseSettingsTest, TableBlendsMixTheirTargetByWeight)
{
    // Some targets worked out: multiply is 50000 * 40000 >> 16 = 30517, similarity is 65535 -
    // 10000 = 55535, and procedural dark is 2 * 16384 * 65535 >> 16 = 32767. Procedural light
    // works on the complements: 65535 - (2 * 15535 * 25535 >> 16) = 65535 - 12105 = 53430.
    struct Case {
        const char* name;
        CNoise::BlendFn fn;
        uint16_t d;
        uint32_t s;
        uint16_t t; // what weight 65536 stores
    } cases[] = {
        {"replace", CNoise::BlendReplace, 50000, 40000, 40000},
        {"add saturates", CNoise::BlendAdd, 40000, 40000, 65535},
        {"add", CNoise::BlendAdd, 1000, 2000, 3000},
        {"subtract", CNoise::BlendSubtract, 50000, 40000, 10000},
        {"subtract below 0", CNoise::BlendSubtract, 40000, 50000, 0},
        {"multiply", CNoise::BlendMultiply, 50000, 40000, 30517},
        {"difference", CNoise::BlendDifference, 40000, 50000, 10000},
        {"similarity", CNoise::BlendSimilarity, 50000, 40000, 55535},
        {"average", CNoise::BlendAverage, 50000, 40001, 45000},
        {"lighten", CNoise::BlendLighten, 50000, 40000, 50000},
        {"lighten source", CNoise::BlendLighten, 40000, 50000, 50000},
        {"darken", CNoise::BlendDarken, 50000, 40000, 40000},
        {"procedural dark", CNoise::BlendProcedural, 16384, 65535, 32767},
        {"procedural light", CNoise::BlendProcedural, 50000, 40000, 53430},
    };
    for (const Case& c : cases) {
        uint16_t d = c.d;
        c.fn(d, c.s, 0);
        EXPECT_EQ(d, c.d) << c.name;
        // The procedure changes d in place, so each weight starts again from the original value.
        d = c.d;
        c.fn(d, c.s, 65536);
        EXPECT_EQ(d, c.t) << c.name;
        d = c.d;
        c.fn(d, c.s, 32768);
        // Half weight lands midway between the old value and the target; the tolerance of 1 covers
        // the rounding down.
        EXPECT_NEAR(d, (c.d + c.t) / 2, 1) << c.name;
    }
    // Average shifts its two terms on their own: 1 + 1, not 3.
    uint16_t d = 3;
    // At half weight the target 2 gives (3 + 2) / 2, rounded down to 2, whereas a target of 3
    // would have left 3.
    CNoise::BlendAverage(d, 3, 32768);
    EXPECT_EQ(d, 2);
    // The unweighted store keeps the low 16 bits whatever the weight.
    CNoise::BlendNone(d, 0x12345, 0);
    EXPECT_EQ(d, 0x2345);
}

// --- The settings record ---

constexpr uint32_t kTagNoise = gFourCC("nois");

// The children of a record as (tag, payload offset, length), read directly.
struct ChildInfo {
    uint32_t nTag;
    long long nAt;
    // Payload bytes only. The header before them takes 12 bytes, 4 for the tag and 8 for the
    // length.
    long long nLength;
};

// Lists the children between nFrom and nEnd without looking into their payloads. nFrom must be the
// start of a child header, and the stream position is moved.
std::vector<ChildInfo> Children(gCMemFile& mem, long long nFrom, long long nEnd)
{
    std::vector<ChildInfo> out;
    mem.SetFilePos(nFrom);
    while (mem.GetFilePos() < nEnd) {
        ChildInfo c{};
        EXPECT_EQ(mem.ReadUint32(c.nTag), 0);
        EXPECT_EQ(mem.ReadInt64(c.nLength), 0);
        c.nAt = mem.GetFilePos();
        out.push_back(c);
        // Jumps by the stored length, so the walk reaches the next header only if each length
        // matches what was written.
        mem.SetFilePos(c.nAt + c.nLength);
    }
    return out;
}

void Configure(CNoise& n)
{
    // The ratio 0.5 / 0.2 = 2.5 is within the limit of 30, so reading does not alter the scale.
    // The blend type further down is not the random mask, so nothing is drawn from the generator.
    n.m_ptScale = {0.5f, 0.2f};
    n.m_rAngle = 0.3f;
    n.m_fActive = 0;
    n.m_ptPan = {12.5f, -7.0f};
    n.m_rBlendAmount = 0.25f;
    n.SetNoiseType(EType::Spirals);
    n.SetBlendType(EBlend::BlendDarken);
    n.m_Gradient.SetGrey(0);
    n.m_Gradient.AddPoint(CPixel(0x80336699), 0.25f);
    n.m_nSeed = 0x123456789ABCDEF0ull;
}

TEST_F(NoiseSettingsTest, RecordRoundTripsEveryField)
{
    CNoise out;
    Configure(out);
    gCMemFile mem;
    ASSERT_EQ(out.Write(&mem), 0);

    // One group whose length covers the nine children, in their order.
    mem.Rewind();
    uint32_t nTag = 0;
    long long nGroup = 0;
    ASSERT_EQ(mem.ReadUint32(nTag), 0);
    ASSERT_EQ(mem.ReadInt64(nGroup), 0);
    EXPECT_EQ(nTag, kTagNoise);
    // The group length counts the children but not the group's own 12-byte header.
    EXPECT_EQ(nGroup, mem.Length() - 12);
    std::vector<uint32_t> tags;
    for (const ChildInfo& c : Children(mem, 12, mem.Length()))
        tags.push_back(c.nTag);
    const std::vector<uint32_t> expected = {gFourCC("scal"), gFourCC("angl"), gFourCC("actv"),
                                            gFourCC("pann"), gFourCC("blam"), gFourCC("type"),
                                            gFourCC("blnd"), gFourCC("grad"), gFourCC("seed")};
    EXPECT_EQ(tags, expected);

    mem.Rewind();
    CNoise in;
    in.m_fDirty = 0;
    ASSERT_EQ(in.Read(&mem), 0);
    // Reading stops exactly behind the record, so data that follows it in a stream could be read
    // next.
    EXPECT_EQ(mem.GetFilePos(), mem.Length());
    EXPECT_EQ(in.m_ptScale.x, 0.5f);
    EXPECT_EQ(in.m_ptScale.y, 0.2f);
    EXPECT_EQ(in.m_rAngle, 0.3f);
    EXPECT_EQ(in.m_fActive, 0);
    EXPECT_EQ(in.m_ptPan.x, 12.5f);
    EXPECT_EQ(in.m_ptPan.y, -7.0f);
    EXPECT_EQ(in.m_rBlendAmount, 0.25f);
    EXPECT_EQ(in.m_pNoiseProc, &CNoise::Spirals);
    EXPECT_EQ(in.m_pBlendProc, &CNoise::BlendDarken);
    EXPECT_EQ(in.m_nSeed, out.m_nSeed);
    EXPECT_EQ(in.m_fDirty, 1);
    EXPECT_EQ(in.m_Gradient.IsGrey(), 0);
    // The two default points and the added one. The added point has index 1 because points are
    // ordered by position, 0.25 lying between 0 and 1.
    ASSERT_EQ(in.m_Gradient.GetPointCount(), 3);
    EXPECT_EQ(in.m_Gradient.GetPoint(1).m_pxColour.m_nValue, 0x80336699u);
    EXPECT_EQ(in.m_Gradient.GetPoint(1).m_rPosition, 0.25f);
}

// A record built by hand: group tag and length, then children.
struct Child {
    uint32_t nTag;
    // Kept apart from the payload size, so that a test can claim a length that does not match the
    // bytes.
    long long nLength;
    std::vector<uint8_t> payload;
};

// Copies the value as it lies in memory, so hand-made records are in the byte order of the
// machine.
std::vector<uint8_t> Bytes(const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    return {b, b + n};
}

std::vector<uint8_t> Floats(float x, float y)
{
    const float v[2] = {x, y};
    return Bytes(v, sizeof v);
}

std::vector<uint8_t> Word(uint32_t n) { return Bytes(&n, 4); }

std::vector<uint8_t> Float(float v) { return Bytes(&v, 4); }

// Adds up the bytes really written, 12 for each header plus the payload, and ignores the claimed
// lengths. A child with a wrong length therefore still sits in a correct group.
long long Span(const std::vector<Child>& children)
{
    long long n = 0;
    for (const Child& c : children)
        n += 12 + (long long)c.payload.size();
    return n;
}

// Writes both lengths as given, without checking them against the data, and rewinds so that the
// stream is ready for Read.
void WriteRecord(gCMemFile& mem, uint32_t nTag, long long nGroup, const std::vector<Child>& children)
{
    mem.WriteUint32(nTag);
    mem.WriteInt64(nGroup);
    for (const Child& c : children) {
        mem.WriteUint32(c.nTag);
        mem.WriteInt64(c.nLength);
        mem.WriteBlock(c.payload.data(), (long long)c.payload.size());
    }
    mem.Rewind();
}

Child Leaf(const char (&tag)[5], std::vector<uint8_t> payload)
{
    // Taken before the payload is moved away on the next line, since a moved-from vector no longer
    // has a dependable size.
    const long long n = (long long)payload.size();
    return {gFourCC(tag), n, std::move(payload)};
}

int ReadRecord(CNoise& n, const std::vector<Child>& children)
{
    gCMemFile mem;
    WriteRecord(mem, kTagNoise, Span(children), children);
    return n.Read(&mem);
}

TEST_F(NoiseSettingsTest, ReadingClampsScaleAndSkipsUnknownChildren)
{
    // The ratio x / y is held within 1/30 .. 30 by changing x alone: 100 becomes 30, 0.001 becomes
    // 0.0333333, and 0.5 stays.
    struct Case {
        float x, y, rExpectedX;
    } cases[] = {{100, 1, 30}, {0.001f, 1, 0.0333333f}, {0.5f, 1, 0.5f}};
    for (const Case& c : cases) {
        CNoise n;
        // The unknown child comes first and has an odd length of 5, so the scale and the active
        // flag are found only if it is skipped by exactly its stored length.
        ASSERT_EQ(ReadRecord(n, {Leaf("xtra", std::vector<uint8_t>(5, 0xEE)), Leaf("scal", Floats(c.x, c.y)),
                                 Leaf("actv", Word(0))}),
                  0);
        EXPECT_NEAR(n.m_ptScale.x, c.rExpectedX, 1e-7f) << c.x; // to the digits given
        EXPECT_EQ(n.m_ptScale.y, c.y);
        EXPECT_EQ(n.m_fActive, 0); // the child after the unknown one
    }
}

TEST_F(NoiseSettingsTest, ReadingBlendTypes)
{
    // 11 draws a new second type; the stored one is not in the record.
    CNoise::m_rndRand = {77, 99};
    // Predicted before the read, which takes the step on the shared generator.
    const EType eExpected = NextSecondType();
    CNoise n;
    ASSERT_EQ(ReadRecord(n, {Leaf("blnd", Word(11))}), 0);
    EXPECT_EQ(n.m_eSecondType, eExpected);
    EXPECT_EQ(n.m_pSecondProc, CNoise::NoiseProc(eExpected));

    // The type one below 0 that mutation yields travels as 0xFFFFFFFF and
    // stores unweighted when read back.
    CNoise out;
    out.SetBlendType(EBlend(0xFFFFFFFFu));
    gCMemFile mem;
    ASSERT_EQ(out.Write(&mem), 0);
    // Looks the child up by its tag, so this check does not depend on where it stands in the
    // record.
    for (const ChildInfo& c : Children(mem, 12, mem.Length()))
        if (c.nTag == gFourCC("blnd")) {
            uint32_t nValue = 0;
            mem.SetFilePos(c.nAt);
            mem.ReadUint32(nValue);
            EXPECT_EQ(nValue, 0xFFFFFFFFu);
        }
    mem.Rewind();
    CNoise in;
    ASSERT_EQ(in.Read(&mem), 0);
    EXPECT_EQ(in.m_eBlendType, EBlend(0xFFFFFFFFu));
    EXPECT_EQ(in.m_pBlendProc, &CNoise::BlendNone);
}

TEST_F(NoiseSettingsTest, MalformedRecordsAreRefused)
{
    // The gradient's header without its point count, followed by a seed
    // whose bytes the gradient must not take for its count.
    std::vector<uint8_t> shortGradient = Word(gFourCC("grad"));
    // With the tag these words make 16 bytes, the length the child claims below. The child itself
    // is therefore well formed, and only its content ends too early.
    for (uint32_t n : {1u, 1u, 0u})
        for (uint8_t b : Word(n))
            shortGradient.push_back(b);
    const Child seed = Leaf("seed", std::vector<uint8_t>(8, 0x11));
    // Serves as a marker where it follows the bad child: had reading gone on after the failure,
    // the angle would be 0.5 and not 0.
    const Child angle = Leaf("angl", Float(0.5f));

    // A child length of -12 would lead back to that child's own header, so a reader that followed
    // it would never finish. The child claiming 40 bytes sits in a group of 16, and the group
    // claiming 400 has only 16 bytes behind it. The 2-byte angle is followed by another child,
    // whose header a 4-byte read would run into.
    struct Case {
        const char* name;
        uint32_t nTag;
        long long nGroup; // -1: the children's span
        std::vector<Child> children;
        int nExpected;
    } cases[] = {
        {"not a noise record", gFourCC("lght"), -1, {angle}, kErrBadParam},
        {"noise type 38", kTagNoise, -1, {Leaf("type", Word(38)), angle}, kErrBadParam},
        {"noise type 0xFFFFFFFF", kTagNoise, -1, {Leaf("type", Word(0xFFFFFFFFu)), angle}, kErrBadParam},
        {"child length -12", kTagNoise, -1, {{gFourCC("angl"), -12, Float(0.5f)}}, kErrFileReadWrite},
        {"child past the group", kTagNoise, -1, {{gFourCC("angl"), 40, Float(0.5f)}}, kErrFileReadWrite},
        {"group past the stream", kTagNoise, 400, {angle}, kErrFileReadWrite},
        {"negative group length", kTagNoise, -12, {angle}, kErrFileReadWrite},
        {"value shorter than its child", kTagNoise, -1, {{gFourCC("angl"), 2, {0, 0}}, angle}, kErrFileReadWrite},
        {"short gradient", kTagNoise, -1, {{gFourCC("grad"), 16, shortGradient}, seed, angle}, kErrFileReadWrite},
    };
    for (const Case& c : cases) {
        gCMemFile mem;
        WriteRecord(mem, c.nTag, c.nGroup == -1 ? Span(c.children) : c.nGroup, c.children);
        CNoise n;
        EXPECT_EQ(n.Read(&mem), c.nExpected) << c.name;
        EXPECT_EQ(n.m_rAngle, 0.0f) << c.name; // nothing after the failure is applied
        EXPECT_EQ(n.m_nSeed, 0u) << c.name;
        // A refused noise type must not reach the object either, so the default procedure stays.
        // Read is stricter here than SetNoiseType, which accepts 38.
        EXPECT_EQ(n.m_pNoiseProc, &CNoise::TurbulenceNoise) << c.name;
    }
    CNoise n;
    EXPECT_EQ(n.Read(nullptr), kErrBadParam);
    EXPECT_EQ(n.Write(nullptr), kErrBadParam);
}

TEST_F(NoiseSettingsTest, TruncatedRecordsFailWithoutHarm)
{
    CNoise out;
    Configure(out);
    gCMemFile whole;
    ASSERT_EQ(out.Write(&whole), 0);
    // Tries each proper prefix, from an empty stream to one byte short. Below 12 bytes the group
    // header is incomplete, and beyond that the group claims more than the stream holds.
    for (long long nCut = 0; nCut < whole.Length(); nCut++) {
        gCMemFile mem;
        mem.WriteBlock(whole.Data(), nCut);
        mem.Rewind();
        CNoise in;
        EXPECT_NE(in.Read(&mem), 0) << nCut;
    }
    // Without storage the writes cannot succeed, and Write has to pass that on as a nonzero
    // result.
    gCMemFile noStorage(nullptr);
    EXPECT_NE(out.Write(&noStorage), 0);
}

}  // namespace
