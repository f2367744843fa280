/*
 * Tests the palette knife: how its type decides its limits and property list, how its settings are
 * saved and loaded, and how its blade loads, picks up and scrapes. The type is the hub, since
 * setting it changes what the knife reports and the head profile it uses. SavedBlock and LoadBlock
 * turn the saved data into a string and back, so that tests can cut or alter the bytes. The blade
 * tests work on single cells and need no stroke.
 */
#include "SmudgeCanvas.h"
#include "base/gCMemFile.h"
#include "brushes/CBrushParts.h"
#include "brushes/CPaletteKnifeNew.h"
#include <string>

namespace {

using Knife = CPaletteKnifeNew;

// The factory makes the knife; its engine is never made on its own.
TEST(PaletteKnife, TheFactoryMakesTheKnifeButNeverTheEngine)
{
    CBrushParts parts;
    // A null result and a tool of another class both make the cast give null, so one check covers
    // both failures.
    EXPECT_NE(dynamic_cast<Knife*>(parts.NewTool(Knife::kType).get()), nullptr);
    EXPECT_EQ(parts.NewTool(CSmudgeNew::kType), nullptr);
}

TEST(PaletteKnife, KnifeTypesSetByIdAreRoundedIntoRange)
{
    // Values are rounded and then kept within 0 to 4. Halves go up: 2.5 gives 3, where rounding to
    // the nearest even number would give 2.
    const std::pair<float, int32_t> cases[] = {{7, 4}, {-2, 0}, {2.5f, 3}, {0.4f, 0}, {1.5f, 2}, {4, 4}};
    for (const auto& [value, type] : cases) {
        Knife knife;
        knife.SetLocalToolProperty(Knife::kPropKnifeType, value);
        EXPECT_EQ(knife.m_nBlendType, type) << value;
        EXPECT_EQ(knife.GetLocalToolProperty(Knife::kPropKnifeType), float(type));
    }
}

TEST(PaletteKnife, DefaultsAndLimitsByType)
{
    Knife knife;
    EXPECT_EQ(knife.Type(), Knife::kType);
    EXPECT_EQ(knife.m_nBlendType, 0);
    EXPECT_EQ(knife.m_rMixEdge, 1.0f);
    EXPECT_EQ(knife.m_rMixTravel, 0.5f);
    EXPECT_EQ(knife.AutoClean(), 1);
    struct SCase {
        int32_t nType;
        float rLow, rHigh, rAdvance50, rDabAspect;
        int nFlow, nRegulation, nCleanable;
    } cases[] = {{0, 4, 120, 3, 0.05f, 0, 0, 1},
                 {1, 4, 120, 3, 0.05f, 0, 0, 1},
                 {2, 3, 150, 4, 1, 1, 1, 0},
                 {3, 3, 150, 4, 1, 1, 0, 0},
                 {4, 3, 150, 4, 1, 1, 0, 0}};
    for (const SCase& c : cases) {
        // One knife goes through the types in turn, so a limit left over from the type before
        // would show.
        knife.SetLocalToolProperty(Knife::kPropKnifeType, float(c.nType));
        EXPECT_EQ(knife.SizeLowLimit(), c.rLow) << c.nType;
        EXPECT_EQ(knife.SizeHighLimit(), c.rHigh) << c.nType;
        EXPECT_EQ(knife.ToolAdvance(50), c.rAdvance50) << c.nType;
        EXPECT_EQ(knife.SingleDabAspect(), c.rDabAspect) << c.nType;
        EXPECT_EQ(knife.ContinuousFlow(), c.nFlow) << c.nType;
        EXPECT_EQ(knife.ContinuousFlowRegulation(), c.nRegulation) << c.nType;
        EXPECT_EQ(knife.AutoCleanable(), c.nCleanable) << c.nType;
        // Shares a column with AutoCleanable because the two answers agree for the five types.
        EXPECT_EQ(knife.NeedsMixFromSurface(), c.nCleanable) << c.nType;
    }
}

TEST(PaletteKnife, PropertyListFollowsTheKnifeType)
{
    const auto ids = [](Knife& knife) {
        gCArray<CToolProperty*> list;
        EXPECT_EQ(knife.GetPropertyList(&list), kErrNone);
        std::vector<uint32_t> out;
        // The ids are copied out before FreeList, as the properties may not be used after it. The
        // cast makes ids above 2147483647 compare as positive numbers.
        for (int i = 0; i < list.GetSize(); ++i)
            out.push_back(uint32_t(list[i]->m_nId));
        CToolProperty::FreeList(list);
        return out;
    };
    constexpr uint32_t kSep = 0xFFFFFFFFu;
    Knife knife;
    EXPECT_EQ(ids(knife), (std::vector<uint32_t>{3000000096u, 3000000052u, kSep, 3000000054u, 3000000063u, kSep,
                                                 3000000637u, 3000000100u}));
    // Locking the rotation exchanges the last of the eight entries for another.
    knife.SetLocalToolProperty(Knife::kPropRotationLock, 1);
    EXPECT_EQ(ids(knife).at(7), 3000000073u);
    // The lock is still on here, yet the lists for types 4 and 3 end with the same id as the
    // unlocked knife's.
    knife.SetLocalToolProperty(Knife::kPropKnifeType, 4);
    EXPECT_EQ(ids(knife), (std::vector<uint32_t>{3000000096u, 3000000052u, kSep, 3000000090u, kSep, 3000000091u,
                                                 3000000092u, 3000000093u, kSep, 3000000094u, 3000000100u}));
    knife.SetLocalToolProperty(Knife::kPropKnifeType, 3);
    EXPECT_EQ(ids(knife), (std::vector<uint32_t>{3000000096u, 3000000052u, kSep, 3000000055u, 3000000100u}));
    EXPECT_EQ(knife.GetPropertyList(nullptr), kErrNone);
}

std::string SavedBlock(Knife& knife)
{
    gCMemFile block;
    EXPECT_EQ(knife.SaveLocalToolData(block), kErrNone);
    // The length is passed along because the block holds zero bytes, and a string built from the
    // pointer alone would end at the first one.
    return std::string(reinterpret_cast<const char*>(block.Data()), size_t(block.Length()));
}

// nLength is what the knife is told, apart from how many bytes there are, so a test can claim more
// or less than the stream holds.
int LoadBlock(Knife& knife, const std::string& bytes, int64_t nLength)
{
    gCMemFile block;
    block.WriteBlock(bytes.data(), int64_t(bytes.size()));
    block.SetFilePos(0);
    return knife.LoadLocalToolData(block, nLength);
}

TEST(PaletteKnife, LocalDataRoundTrip)
{
    Knife knife;
    knife.SetLocalToolProperty(Knife::kPropKnifeType, 3);
    // The ids give values from 0.25 to 0.85. These lie inside 0 to 1, so clamping on load does not
    // change them and the bytes can be compared.
    for (int id : {Knife::kPropBlurAmount, Knife::kPropSoftAmount, Knife::kPropMixEdge, Knife::kPropParticleSize,
                   Knife::kPropParticleShape, Knife::kPropParticleFalloff, Knife::kPropTravel, Knife::kPropPaintLoad,
                   Knife::kPropLockedAngle})
        knife.SetLocalToolProperty(id, 0.25f + float(uint32_t(id) % 7) / 10);
    knife.SetLocalToolProperty(Knife::kPropAutoClean, 0);
    knife.SetLocalToolProperty(Knife::kPropRotationLock, 1);
    const std::string bytes = SavedBlock(knife);
    ASSERT_EQ(int64_t(bytes.size()), Knife::kLocalDataBytes);
    Knife copy;
    ASSERT_EQ(LoadBlock(copy, bytes, Knife::kLocalDataBytes), kErrNone);
    EXPECT_EQ(SavedBlock(copy), bytes);
}

// Older blocks end after field 1, 2, 3 or 8; negative types read as 1,
// large ones as 4, floats are clamped and flags made 0 or 1.
TEST(PaletteKnife, LoadingOlderAndOddBlocks)
{
    Knife source;
    // Written straight to the fields, past the setters that would round them, so that the odd
    // values reach the block. A negative type loads as 1, although the setter turns -2 into 0.
    source.m_nBlendType = -1;
    source.m_rBlurAmount = 7;
    source.m_rSoftAmount = -3;
    source.m_rMixEdge = 0.3f;
    source.m_fLockedRotation = 9;
    const std::string bytes = SavedBlock(source);
    Knife knife;
    // 8 bytes hold the type and the blur amount. The soft amount and the mix edge must keep their
    // defaults, 0.2 and 1.
    ASSERT_EQ(LoadBlock(knife, bytes.substr(0, 8), 8), kErrNone);
    EXPECT_EQ(knife.m_nBlendType, 1);
    EXPECT_EQ(knife.m_rBlurAmount, 1.0f);
    EXPECT_EQ(knife.m_rSoftAmount, 0.2f);
    EXPECT_EQ(knife.m_rMixEdge, 1.0f);
    ASSERT_EQ(LoadBlock(knife, bytes, Knife::kLocalDataBytes), kErrNone);
    EXPECT_EQ(knife.m_rSoftAmount, 0.0f);
    EXPECT_EQ(knife.m_rMixEdge, 0.3f);
    EXPECT_EQ(knife.m_fLockedRotation, 1);
    std::string large = bytes;
    // The four bytes are the number 9 with its lowest byte first. Their count is given because the
    // string would otherwise end at the first zero.
    large.replace(0, 4, std::string("\x09\0\0\0", 4));
    ASSERT_EQ(LoadBlock(knife, large, 4), kErrNone);
    EXPECT_EQ(knife.m_nBlendType, 4);
}

TEST(PaletteKnife, DamagedBlocksReportTheirReadError)
{
    Knife source;
    const std::string bytes = SavedBlock(source);
    // Apart from 0, these cuts fall in the middle of a 4-byte field.
    for (size_t cut : {size_t(0), size_t(2), size_t(14), size_t(30), size_t(46)}) {
        Knife knife;
        knife.m_rPaintLoad = 0.75f;
        EXPECT_NE(LoadBlock(knife, bytes.substr(0, cut), Knife::kLocalDataBytes), kErrNone) << cut;
        // The load is not reached in fewer than 36 bytes, so the marker 0.75 must survive. For the
        // cut at 46 just the error is checked.
        if (cut < 36) {
            EXPECT_EQ(knife.m_rPaintLoad, 0.75f) << cut;
        }
    }
}

TEST(PaletteKnife, TypeOneProfileIsOneSidedAndMirroredForOddCopies)
{
    Knife knife;
    knife.SetLocalToolProperty(Knife::kPropKnifeType, 1);
    float straight[CToolBase::kHeadCells][2];
    // Keeps a copy, because SetupDerivedTool overwrites the profile in place.
    std::memcpy(straight, knife.m_aHeadProfile, sizeof straight);
    EXPECT_GT(straight[0][1], straight[119][1]);
    knife.m_nSymmetryCopy = 1;
    // Setting the copy number does not rebuild the profile by itself; this call does. Afterwards
    // cell 0 holds what cell 119 held, and so on, exactly.
    knife.SetupDerivedTool();
    for (int k = 0; k < CToolBase::kHeadCells; ++k) {
        EXPECT_EQ(knife.m_aHeadProfile[k][0], straight[119 - k][0]) << k;
        EXPECT_EQ(knife.m_aHeadProfile[k][1], straight[119 - k][1]) << k;
    }
}

TEST(PaletteKnife, LoadZeroWithAutoCleanEmptiesTheBlade)
{
    Knife knife;
    knife.m_nStrokeCount = 3;
    // The count is past the first stroke and no clean head is asked for, so the emptying seen
    // below comes from auto clean with a zero load.
    knife.m_fCleanHead = 0;
    for (CToolBase::CHeadCell& h : knife.m_aEndHead)
        h.colour = CPixel(0xFF123456u);
    knife.LoadToolHead();
    EXPECT_EQ(knife.m_aEndHead[60].colour.m_nValue, 0u);
    EXPECT_EQ(knife.m_aEndHead[60].materialA, 250u);
    for (CToolBase::CHeadCell& h : knife.m_aEndHead)
        h.colour = CPixel(0xFF123456u);
    // With auto clean off and no load, the blade keeps the paint it carries from stroke to stroke.
    // A load above zero fills it even so, as the last check shows.
    knife.SetLocalToolProperty(Knife::kPropAutoClean, 0);
    knife.LoadToolHead();
    EXPECT_EQ(knife.m_aEndHead[60].colour.m_nValue, 0xFF123456u);
    knife.SetLocalToolProperty(Knife::kPropPaintLoad, 0.5f);
    knife.LoadToolHead();
    EXPECT_EQ(knife.m_aEndHead[60].toolValue, 2500u);
}

TEST(PaletteKnife, DryOpaquePaintEmptiesTheLoadAtOnce)
{
    Knife knife;
    knife.SetLocalToolProperty(Knife::kPropPaintLoad, 1.0f);
    knife.LoadToolHead();
    CToolBase::CHeadCell& h = knife.m_aEndHead[60];
    // The blade must hold paint first, or finding it empty afterwards would mean nothing.
    ASSERT_GT(h.toolValue, 0u);
    // The alpha is 0xFC, or 252, so a cell a little short of 255 already counts as opaque here.
    const CPaintCell dry{0xFCFFFFFFu, 0, 0, 0};
    knife.MixCellFromSurface(&dry, &h, 60);
    EXPECT_EQ(h.toolValue, 0u);
}

// A head that lays paint over wet cells of several heights: a wet cell is
// never scraped below 5; thick paint wets the cell, thin paint does not.
TEST(PaletteKnife, ScrapingAndWetting)
{
    struct SBlade : Knife {
        SBlade(uint32_t height)
        {
            m_nSegmentKind = kSegMain;
            for (int k = 0; k < kHeadCells; ++k)
                m_aStartHead[k] = m_aEndHead[k] = CHeadCell{CPixel(0xFF204080u), 0, height, 200, 0};
        }
        CPaintCell Paint(CPaintCell cell)
        {
            PutToSurface(cell, 0, gCRPoint{0.5f, 0.5f}, 10.0f, 256);
            return cell;
        }
    };
    for (uint16_t h : {uint16_t(3), uint16_t(5), uint16_t(6), uint16_t(100), uint16_t(20000)}) {
        SBlade blade(0);
        // The blade carries no height, so a change in the cell's height comes from scraping.
        const CPaintCell out = blade.Paint(CPaintCell{0xFF808080u, h, 1, 0});
        // Together the two limits pin the small heights: 3 must end between 3 and 5, and both 5
        // and 6 at exactly 5. From 100 up the cell must lose height but keep at least 5.
        EXPECT_GE(out.m_nHeight, std::min<uint16_t>(h, 5)) << h;
        EXPECT_LT(out.m_nHeight, std::max<uint16_t>(h, 6)) << h;
    }
    EXPECT_EQ(SBlade(10).Paint(CPaintCell{0xFF808080u, 0, 0, 0}).Wet(), 0u);
    EXPECT_EQ(SBlade(3000).Paint(CPaintCell{0xFF808080u, 0, 0, 0}).Wet(), 1u);
}

} // namespace
